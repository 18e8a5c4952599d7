#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTemporaryDir;

// Puts words that arrive in ascending byte order into the table's order: ascending count,
// and words of equal count in byte order. Since the words arrive in byte order, sorting by
// count alone, keeping the order of arrival among equal counts, gives exactly that.
//
// The words are held in memory up to a budget. Past it they are sorted and written out as a
// run into a private temporary folder; each run holds a stretch of the alphabet after the
// one before, so runs merge by count alone, an earlier run first among equal counts. More
// than `fanIn` runs are merged in rounds. The folder goes with the object, whatever happened.
class CountOrder
{
public:
    static constexpr std::size_t DefaultBudget = std::size_t(256) << 20;
    static constexpr int DefaultFanIn = 64;

    explicit CountOrder(std::size_t budget = DefaultBudget, int fanIn = DefaultFanIn);
    ~CountOrder();
    CountOrder(const CountOrder &) = delete;
    CountOrder &operator=(const CountOrder &) = delete;

    // The next word; greater than the one before.
    void add(std::string_view word, std::uint64_t count);

    // After the last add(): calls `row` for every word in table order, until it answers false.
    // False when a run could not be written or read back (error() says why), or when `row`
    // stopped it.
    using RowSink = std::function<bool(std::string_view word, std::uint64_t count)>;
    bool finish(const RowSink &row);

    std::uint64_t size() const { return m_size; }
    int runsWritten() const { return m_runsWritten; }
    const QString &error() const { return m_error; }

private:
    struct Entry
    {
        std::uint64_t count;
        std::uint32_t offset; // of the word in m_words
        std::uint32_t length;
    };

    void sortBuffer();
    void spill();
    bool mergeRuns(std::size_t first, std::size_t last, const RowSink &row);
    QString newRunPath();
    bool fail(const QString &reason);

    std::size_t m_budget;
    int m_fanIn;
    std::vector<Entry> m_entries;
    std::string m_words;
    std::uint64_t m_size = 0;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::vector<QString> m_runs; // oldest stretch of the alphabet first
    int m_runsWritten = 0;
    QString m_error;
};
