#pragma once

#include "cluster/PartialMerge.h"

#include <QStringList>

#include <cstdio>

// tallivorn-count --merge: the table (or the partial) of the whole list from the partials of
// its shards, with every line on stderr as the command line prints it.
class MergeCommand : public MergeHost
{
public:
    MergeCommand(QStringList partials, std::FILE *out, std::FILE *err);

    // The words printTable() shows; the summary and a merged partial are not filtered.
    void setFilter(const WordFilterChoice &choice) { m_filter = choice; }
    // The columns printTable() adds after Count (--range, --per-million).
    void setOptionalColumns(const OptionalColumns &columns) { m_columns = columns; }

    // The exit status of one run over the whole list; 2 when the partials were refused.
    int printTable(bool tsv);
    // Likewise for the per-file report (--summary).
    int printSummary(bool tsv);
    // 0 when the merged partial was written to OUT, 2 when not.
    int writePartial(const QString &path);

    // MergeHost
    void refuse(const QString &file, const QString &reason) override;
    void warn(const QString &text) override;
    void reportUnreadable(const QString &path, const QString &reason) override;
    void reportNoText(const QString &path) override;
    void message(const QString &text, const QString &caption) override;
    bool stopRequested() const override;

    // The environment variable that sets the merge's memory budget in bytes (for tests that
    // make it spill); unset, the merge's own default.
    static constexpr char BudgetVariable[] = "TALLIVORN_MERGE_BUDGET";

private:
    void configure(PartialMerge &merge) const;

    QStringList m_partials;
    std::FILE *m_out;
    std::FILE *m_err;
    WordFilterChoice m_filter;
    OptionalColumns m_columns;
};
