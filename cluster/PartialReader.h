#pragma once

#include "cluster/PartialFormat.h"
#include "cluster/PartialLineSource.h"
#include "report/FilesReport.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// Reads a partial record by record and checks it as it goes: the header, the order of the
// sections and of the records in them, every number, and the rows of each file against the
// file's totals; its lines come from a PartialLineSource, which checks the closing line's
// line count and checksum. Any fault stops the reading with a one-line reason. Record kinds
// that this version does not know are skipped, so that later versions of the format can add
// some.
class PartialReader
{
public:
    enum class Kind { Unreadable, NoText, Report, Totals, Word, File, Row, End };

    explicit PartialReader(QString path);
    ~PartialReader();
    PartialReader(const PartialReader &) = delete;
    PartialReader &operator=(const PartialReader &) = delete;

    // Opens the file and reads its header; false, with error(), when that fails.
    bool open();
    // Moves to the next known record; false at a fault. At End it stays there.
    bool next();

    const QString &fileName() const { return m_path; }
    const PartialHeader &header() const { return m_header; }
    // Why the partial is refused: "not a partial file", "damaged: line 7: ...".
    const QString &error() const { return m_error; }

    Kind kind() const { return m_kind; }
    // The current record without its LF, for copying it as it is.
    QByteArrayView line() const { return m_lines.line(); }
    // Unreadable, NoText, Report, File.
    std::int64_t position() const { return m_position; }
    // Unreadable and NoText: the listed path; File: the file's tag in the table.
    const QString &text() const { return m_text; }
    // Unreadable: the reason.
    const QString &reason() const { return m_reason; }
    // Totals and File.
    const Totals &totals() const { return m_totals; }
    // File: its number of rows.
    std::int64_t rows() const { return m_rows; }
    // Report: the file's row, its position counted from 0 like a run's.
    const FileReport &fileReport() const { return m_report; }
    // The report records read so far: after the closing line, none (a partial of a version
    // without the report) or one per position of its shards.
    std::int64_t reportRecords() const { return m_reportRecords; }
    // Word and Row: valid until the next call of next().
    std::string_view word() const { return m_word; }
    std::uint64_t count() const { return m_count; }
    // Word: in how many of the partial's files it occurs; 0 for a partial written before the
    // words carried it.
    std::uint64_t files() const { return m_files; }

private:
    bool fail(const QString &reason);
    bool damaged(const QString &what);

    // The header: its first line, then one line of each kind in a fixed order.
    bool readHeader();
    bool parseFirstLine(const QByteArrayView *fields, std::size_t count);
    bool parseHeaderLine(const QByteArrayView *fields, std::size_t count);
    bool parseVersions(const QByteArrayView *fields, std::size_t count, QByteArray &versions);
    bool parseOptions(const QByteArrayView *fields, std::size_t count);
    bool parseList(const QByteArrayView *fields, std::size_t count);
    bool parseShards(const QByteArrayView *fields, std::size_t count);

    // The body: one parser for each record kind, each true at a record it took.
    bool parseRecord();
    bool parseMessage(bool unreadable, const QByteArrayView *fields, std::size_t count);
    bool parseReport(bool counted, const QByteArrayView *fields, std::size_t count);
    bool parseTotals(const QByteArrayView *fields, std::size_t count);
    bool parseFile(const QByteArrayView *fields, std::size_t count);
    bool parseWord(QByteArrayView fields);
    bool parseRow(QByteArrayView fields);
    bool parseClosing(const QByteArrayView *fields, std::size_t count);

    bool readWordCount(QByteArrayView fields, bool withFiles = false);
    bool addWordCount();
    bool enterSection(int rank);
    bool checkPosition(QByteArrayView field, bool again = false);
    bool closeFile();
    bool closePartial();

    QString m_path;
    PartialLineSource m_lines;
    QString m_error;

    PartialHeader m_header;
    Kind m_kind = Kind::Unreadable;
    std::int64_t m_position = 0;
    QString m_text;
    QString m_reason;
    Totals m_totals;
    std::int64_t m_rows = 0;
    std::string_view m_word;
    std::uint64_t m_count = 0;
    std::uint64_t m_files = 0;
    FileReport m_report;
    std::int64_t m_reportRecords = 0;

    // What the checks remember between records.
    int m_section = 0;               // a Section
    std::int64_t m_lastPosition = 0; // in the current section
    bool m_totalsSeen = false;
    Totals m_fileTotals; // of the open file (per-file) or the whole partial
    std::uint64_t m_wordSum = 0;
    std::int64_t m_rowsLeft = 0;
    bool m_fileOpen = false;
    std::string m_previousWord;
    std::uint64_t m_previousCount = 0;
    bool m_hasPrevious = false;
    bool m_hasWord = false;
    bool m_wordFiles = false; // the words read so far carry their files
};
