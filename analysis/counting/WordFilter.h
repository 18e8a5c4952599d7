#pragma once

#include "counting/CountOptions.h"
#include "counting/WordCleaning.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the user chose to leave out of a word table, as the window's controls or the command
// line hold it: no settings, no files read yet.
struct WordFilterChoice
{
    QStringList languages;     // ISO 639-1 codes of built-in stop lists
    QStringList stopListFiles; // paths of stop list files
    int minLength = 1;         // in code points of the cleaned word

    static constexpr int MaxLength = 1000;

    bool filtersNothing() const { return languages.isEmpty() && stopListFiles.isEmpty() && minLength <= 1; }
    bool operator==(const WordFilterChoice &) const = default;
};

// What a filter left out of a table: its distinct words (rows, in the per-file layout) and
// their occurrences.
struct LeftOutWords
{
    std::uint64_t words = 0;
    std::uint64_t occurrences = 0;

    bool operator==(const LeftOutWords &) const = default;
};

// Which words of a table are shown: those in none of the stop lists and at least the minimum
// length long. It shapes the printed or shown table only; the totals and the per-file report
// describe the documents whatever it leaves out.
class WordFilter
{
public:
    // Keeps every word.
    WordFilter() = default;
    WordFilter(std::vector<std::string> stopWords, int minLength);

    // `word` as the table holds it: already cleaned.
    bool keeps(std::string_view word) const;
    // keeps(), counting a word it leaves out with its occurrences.
    bool admit(std::string_view word, std::uint64_t count);

    bool filtersNothing() const { return m_stopWords.empty() && m_minLength <= 1; }
    const LeftOutWords &leftOut() const { return m_leftOut; }
    void clearLeftOut() { m_leftOut = {}; }

private:
    std::vector<std::string> m_stopWords; // sorted, each once
    std::size_t m_minLength = 1;
    LeftOutWords m_leftOut;
};

// A filter built, or why it could not be.
struct BuiltWordFilter
{
    WordFilter filter;
    QString error; // empty when built

    bool ok() const { return error.isEmpty(); }
};

// Reads the chosen built-in lists and stop list files, cleaning each entry with `clean`. Bad
// input is told in `error`: a stop list that cannot be read or is not UTF-8, a language no
// built-in list has (naming the known ones), a minimum length outside 1 to 1000.
BuiltWordFilter BuildWordFilter(const WordFilterChoice &choice, const WordCleaner &clean);
// The same with the cleaner of the words that `options` count.
BuiltWordFilter BuildWordFilter(const WordFilterChoice &choice, const CountOptions &options);

// "the filters left out N distinct words, M occurrences", for a message.
QString LeftOutText(const LeftOutWords &leftOut);
