#pragma once

#include "cluster/MergeHost.h"
#include "cluster/PartialReader.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// The partials of one merge, read side by side. open() checks that they belong together
// (one list, the same options and shard count, no shard twice, and for a table every shard);
// then each section is taken from all of them at once, in list order or in word order.
// Every fault is told to the host as a refusal, once; a method that meets one answers false.
class PartialSet
{
public:
    PartialSet(QStringList paths, MergeHost &host);
    ~PartialSet();

    bool open(bool needComplete);
    // The readers again from the start, each on its first record of counts (second pass).
    bool reopenAtData();

    // The first partial's header; the partials agree on all that matters.
    const PartialHeader &header() const { return m_readers.front()->header(); }
    // The header of the partial that holds all of them.
    PartialHeader mergedHeader() const;

    // Calls `each` for every record of this kind, in list order.
    bool mergeMessages(PartialReader::Kind kind, const std::function<void(const PartialReader &)> &each);
    // Combined mode: the sum of the totals records.
    bool sumTotals(Totals &sum);
    // Combined mode, past the totals: the first partial whose words do not say in how many
    // files they occur (a version before them wrote it); null when every one's do.
    const PartialReader *withoutWordFiles() const;
    // Combined mode: every word once, in byte order, with its counts summed and the files it
    // occurs in summed (0 where a partial does not tell them).
    bool mergeWords(const std::function<void(std::string_view, std::uint64_t count, std::uint64_t files)> &each);
    // Per-file mode: calls `each` for every file, in list order, with its reader on the file's
    // record; `each` reads the file's rows with advance() and leaves the reader after them.
    bool mergeFiles(const std::function<bool(PartialReader &)> &each);
    // Reads every partial on to its closing line, calling `each` for every record on the way.
    bool readToEnd(const std::function<void(const PartialReader &)> &each);
    // True when every partial was read to its closing line.
    bool allEnded();
    // Past the messages: the first partial that holds files but goes on without their
    // per-file report (a version before the report wrote it); null when every one carries
    // it (its reader checks that it has a row for every file).
    const PartialReader *withoutReport() const;

    bool advance(PartialReader &reader);
    // A stop request ended the reading.
    bool stopped() const { return m_stopped; }

private:
    bool refuse(const PartialReader &reader);

    QStringList m_paths;
    MergeHost &m_host;
    std::vector<std::unique_ptr<PartialReader>> m_readers;
    std::uint64_t m_records = 0;
    bool m_stopped = false;
};
