#pragma once

#include "cluster/PartialFormat.h"
#include "counting/ResultTable.h"
#include "counting/TextScanner.h"
#include "report/FilesReport.h"

#include <QString>

#include <cstdint>
#include <vector>

class PartialWriter;

// What a run over one shard gives, kept in the order of the partial: the files that gave no
// text, the PDFs without text, the per-file report, and the counts (combined: the totals and the words, which
// the run hands over in the table's order and the partial wants in byte order; per-file: each
// file's totals and rows). Positions are the files' places in the whole list.
class PartialRecorder
{
public:
    explicit PartialRecorder(bool perFile);

    void unreadable(std::int64_t position, const QString &path, const QString &reason);
    void noText(std::int64_t position, const QString &path);
    void fileReport(std::int64_t position, const FileReport &row);
    // A file's text was counted; in per-file mode its rows follow.
    void counted(std::int64_t position, const Totals &totals);
    void rows(const QString &tag, std::vector<WordCount> &&rows);

    void write(PartialWriter &writer);

private:
    struct Message
    {
        std::int64_t position;
        QString path;
        QString reason;
    };
    struct File
    {
        std::int64_t position;
        QString tag;
        Totals totals;
        std::vector<WordCount> rows;
    };

    bool m_perFile;
    std::vector<Message> m_unreadable;
    std::vector<Message> m_noText;
    std::vector<std::pair<std::int64_t, FileReport>> m_report;
    std::vector<File> m_files;
    Totals m_combined;
    std::vector<WordCount> m_words;
};
