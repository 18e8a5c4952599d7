/*
 * Collects one shard's results in memory and then writes them to a PartialWriter in the order the
 * partial needs. Messages and report rows are stored with their list positions and stable-sorted
 * by position only in write(). Counts arrive in pairs: counted() gives a file's lines and
 * characters, and the following rows() gives its words. In per-file mode each pair fills one File
 * entry. In combined mode the pair adds to one running total, and the word rows are appended
 * together and sorted by word before writing.
 */
#include "PartialRecorder.h"

#include "cluster/PartialWriter.h"

#include <algorithm>

namespace {

// A text's lines and characters: its words are the sum of the rows that follow, as the run's
// word total is.
Totals WithoutWords(Totals text)
{
    text.words = 0;
    return text;
}

std::int64_t WordSum(const std::vector<WordCount> &rows)
{
    // Each count is widened before it is added, so the sum is an int64 whatever type the rows
    // hold.
    std::int64_t sum = 0;
    for (const WordCount &row : rows)
        sum += std::int64_t(row.count);
    return sum;
}

} // namespace

PartialRecorder::PartialRecorder(bool perFile)
    : m_perFile(perFile)
{
}

void PartialRecorder::unreadable(std::int64_t position, const QString &path, const QString &reason)
{
    m_unreadable.push_back({position, path, reason});
}

void PartialRecorder::noText(std::int64_t position, const QString &path)
{
    m_noText.push_back({position, path, {}});
}

void PartialRecorder::fileReport(std::int64_t position, const FileReport &row)
{
    m_report.emplace_back(position, row);
}

void PartialRecorder::counted(std::int64_t position, const Totals &totals)
{
    if (m_perFile)
        m_files.push_back({position, {}, WithoutWords(totals), {}});
    else
        m_combined += WithoutWords(totals);
}

void PartialRecorder::rows(const QString &tag, std::vector<WordCount> &&rows)
{
    if (m_perFile) {
        // A rows() call in per-file mode that comes before any counted() is dropped.
        if (m_files.empty())
            return;
        // Rows belong to the file counted most recently, so counted() and rows() must alternate
        // for each file.
        File &file = m_files.back();
        file.tag = tag;
        file.totals.words = WordSum(rows);
        file.rows = std::move(rows);
        return;
    }
    m_combined.words += WordSum(rows);
    // The first batch is moved in whole; later batches are moved element by element onto the end.
    if (m_words.empty())
        m_words = std::move(rows);
    else
        m_words.insert(m_words.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

void PartialRecorder::write(PartialWriter &writer)
{
    auto byPosition = [](const auto &a, const auto &b) { return a.position < b.position; };
    // A stable sort keeps records that share a position in the order they arrived.
    std::stable_sort(m_unreadable.begin(), m_unreadable.end(), byPosition);
    std::stable_sort(m_noText.begin(), m_noText.end(), byPosition);
    for (const Message &m : m_unreadable)
        writer.unreadable(m.position, m.path, m.reason);
    for (const Message &m : m_noText)
        writer.noText(m.position, m.path);
    std::stable_sort(m_report.begin(), m_report.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[position, row] : m_report)
        writer.fileReport(position, row);
    if (m_perFile) {
        std::stable_sort(m_files.begin(), m_files.end(), byPosition);
        for (const File &file : m_files) {
            // The file record carries its row count, so a reader knows how many "r" lines follow
            // it.
            writer.file(file.position, file.tag, file.totals, std::int64_t(file.rows.size()));
            for (const WordCount &row : file.rows)
                writer.row(row.word, row.count);
        }
        return;
    }
    // Combined mode writes the totals before the words; the words are written sorted ascending by
    // word.
    writer.totals(m_combined);
    std::sort(m_words.begin(), m_words.end(), [](const WordCount &a, const WordCount &b) { return a.word < b.word; });
    for (const WordCount &row : m_words)
        writer.word(row.word, row.count, row.files);
}
