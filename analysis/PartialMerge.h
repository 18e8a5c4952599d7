#pragma once

#include "PartialReader.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QIODevice;

// How a merge speaks: refusals and warnings about the partials, and the messages that one
// run over the whole list would have shown.
class MergeHost
{
public:
    virtual ~MergeHost() = default;
    // The partial (or, with an empty file, the set of partials) cannot be merged.
    virtual void refuse(const QString &file, const QString &reason) = 0;
    virtual void warn(const QString &text) = 0;
    virtual void reportUnreadable(const QString &path, const QString &reason) = 0;
    virtual void reportNoText(const QString &path) = 0;
    // A message of the run: an error report with its caption, or "No text was found in PDF(s)."
    virtual void message(const QString &text, const QString &caption) = 0;
    virtual bool stopRequested() const = 0;
};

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

    // 0 with rows, 1 without (after "No text was found in PDF(s)."), Refused, or Stopped.
    int printTable(std::FILE *out, bool tsv);
    // 0 when the merged partial was written to `out`, Refused or Stopped; out's content is
    // then not to be kept.
    int writePartial(QIODevice &out, const QString &name);

private:
    class MessageLog;

    bool openAll(bool needComplete);
    bool refuse(const PartialReader &reader);
    bool advance(PartialReader &reader);
    bool mergeMessages(PartialReader::Kind kind, const std::function<void(const PartialReader &)> &each);
    bool mergeWords(const std::function<void(std::string_view, std::uint64_t)> &each);
    bool mergeFiles(const std::function<bool(PartialReader &)> &each);
    bool allEnded();
    int failure() const { return m_stopped ? Stopped : Refused; }
    PartialHeader mergedHeader() const;

    int printCombined(std::FILE *out, bool tsv);
    int printPerFile(std::FILE *out, bool tsv);
    int writeMerged(QIODevice &out, const QString &name);

    QStringList m_paths;
    MergeHost &m_host;
    std::size_t m_budget;
    std::vector<std::unique_ptr<PartialReader>> m_readers;
    std::uint64_t m_records = 0;
    bool m_stopped = false;
};
