#pragma once

#include "counting/CountOptions.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class MappedFile;
class UnicodeContextFinder;

// One occurrence of a word in the texts of a run: which text, on which page (from 1), and
// the bytes of the word as it stands in the text. Small, so that a million of them fit.
struct WordContext
{
    std::int32_t text = 0;
    std::int32_t page = 1;
    std::int64_t begin = 0;
    std::int32_t length = 0;

    bool operator==(const WordContext &) const = default;
};

// A text as the context finder reads it: the bytes of a UTF-8 text in place, or a UTF-16
// text converted to UTF-8 once, so that offsets and contexts are in UTF-8 either way.
class ContextText
{
public:
    // Throws RunFailure when the file cannot be opened or mapped.
    explicit ContextText(const QString &path);
    ~ContextText();
    ContextText(const ContextText &) = delete;
    ContextText &operator=(const ContextText &) = delete;

    std::span<const char> bytes() const { return m_bytes; }

private:
    std::unique_ptr<MappedFile> m_file;
    QByteArray m_converted;
    std::span<const char> m_bytes;
};

// Where a search of one text stands between two calls of ContextFinder::find.
struct ContextCursor
{
    std::int64_t at = 0;
    std::int32_t page = 1;
    bool done(std::span<const char> bytes) const { return at >= std::int64_t(bytes.size()); }
};

// Finds the occurrences of one table word in texts, exactly those the scanner counted for
// it: in the letter mode the tokens between spaces and carriage returns whose ASCII letters
// make the word (the token is what stands in the text, without the line feeds, tabs and
// form feeds at its ends); in every language (CountOptions::unicodeWords) the word segments
// of the normalized text that equal it, each standing for the span of the original text it
// was normalized from.
class ContextFinder
{
public:
    // word: a word of the table, cleaned as the options count (WordCleaning's CleanerFor).
    ContextFinder(const CountOptions &options, std::string word);
    ~ContextFinder();

    // Appends the occurrences from the cursor on, in text order, and moves the cursor on by
    // about `bytes` bytes (to a place no word crosses), or to the end of the text.
    void find(std::span<const char> text, std::int32_t textIndex, ContextCursor &cursor, std::vector<WordContext> &out,
              std::int64_t bytes = INT64_MAX);

    // All of a text's occurrences at once.
    std::vector<WordContext> findAll(std::span<const char> text, std::int32_t textIndex = 0);

private:
    void findLetterWords(std::span<const char> text, std::int32_t textIndex, ContextCursor &cursor,
                         std::vector<WordContext> &out, std::int64_t bytes);

    CountOptions m_options;
    std::string m_word;
    std::unique_ptr<UnicodeContextFinder> m_unicode;
};

// An occurrence as a row shows it: at most `width` characters each side, a run of white
// space shown as one space and none next to the word.
struct ContextLine
{
    QString left;
    QString word;
    QString right;
};

ContextLine ContextLineOf(std::span<const char> text, const WordContext &context, int width);
