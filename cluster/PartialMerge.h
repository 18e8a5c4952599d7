#pragma once

#include "cluster/PartialSet.h"
#include "counting/ResultTable.h"
#include "counting/WordFilter.h"

#include <QString>
#include <QStringList>

#include <cstdio>

class QIODevice;

// Merges partial results of shards of one file list, whatever order they are given in.
//
// printTable() gives exactly the table of one run over the whole list: in combined mode the
// words of every partial, each partial in ascending byte order, merge with their counts summed
// and then go into the table's order through a CountOrder, which keeps memory within a
// budget; in per-file mode the files' rows follow one another in list order as the partials
// hold them. Every partial is read and checked to its closing line before anything is
// printed, so a damaged one leaves no half table behind.
//
// writePartial() writes the partial of the union of the shards given, which for every shard
// of the list equals the partial of one run over it, so merges can form a tree.
class PartialMerge
{
public:
    static constexpr int Refused = 2;
    static constexpr int Stopped = 130;

    PartialMerge(QStringList partials, MergeHost &host);
    ~PartialMerge();

    // The memory held for words in combined mode before runs go to temporary files.
    void setMemoryBudget(std::size_t bytes) { m_budget = bytes; }

    // The words printTable() shows, cleaned as the partials were counted. Without one it
    // shows every word.
    void setFilter(const WordFilterChoice &choice) { m_filterChoice = choice; }
    // The columns printTable() adds after Count, as one run adds them. "Files" in the combined
    // layout needs partials whose words carry their files; others are refused.
    void setOptionalColumns(const OptionalColumns &columns) { m_columns = columns; }

    // 0 with rows, 1 without (after "No text was found in PDF(s)."), Refused, or Stopped: the
    // status of one run, whatever the filter leaves out. A filter that left words out says
    // how many, with a warning after the table.
    int printTable(std::FILE *out, bool tsv);
    // The per-file report of the whole list, as one run with --summary prints it; the status
    // and messages are those of that run too.
    int printSummary(std::FILE *out, bool tsv);
    // 0 when the merged partial was written to `out`, Refused or Stopped; out's content is
    // then not to be kept. `name` is out's name for messages.
    int writePartial(QIODevice &out, const QString &name);

private:
    class MessageLog;

    int failure() const { return m_partials.stopped() ? Stopped : Refused; }
    bool logMessages(MessageLog &log);
    int printCombined(std::FILE *out, bool tsv);
    int printPerFile(std::FILE *out, bool tsv);
    bool buildFilter();
    std::vector<QString> titles(std::vector<QString> base) const;
    void tellLeftOut();

    PartialSet m_partials;
    MergeHost &m_host;
    std::size_t m_budget;
    WordFilterChoice m_filterChoice;
    WordFilter m_filter;
    OptionalColumns m_columns;
};
