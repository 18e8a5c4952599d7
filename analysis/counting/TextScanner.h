#pragma once

#include "counting/CountOptions.h"
#include "counting/PageRanges.h"
#include "counting/Totals.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class WordTally;

// Counts a converter text file in one pass over its bytes, without decoding it into a
// string: the totals, every word into a tally, and what its pages hold. A text splits into tokens at carriage
// returns and spaces; a token's word is its ASCII letters, lower-cased when case is ignored;
// a token without letters is no word. Since these characters are ASCII, they never occur
// inside a multi-byte UTF-8 sequence and can be found in the raw bytes. With
// CountOptions::unicodeWords the bytes still give the lines, characters and pages, and the
// words come from UnicodeWords over the same bytes.
class TextScanner
{
public:
    // Texts at least this long are counted by two threads. The text of a long PDF is counted
    // once all its page ranges are converted, while the other processor has nothing to do:
    // from 2 MiB on (some 500 pages) the second thread pays (6 MB: 88 ms instead of 102).
    static constexpr std::ptrdiff_t ParallelThreshold = 2 << 20;

    // Called about every mebibyte with the fraction of the file done.
    using Progress = std::function<void(double fraction)>;

    // Of the options, the scanner reads whether case is ignored and which words it counts. parallelThreshold: see
    // ParallelThreshold; tests choose a small one to split small texts.
    TextScanner(WordTally &tally, const CountOptions &options, std::ptrdiff_t parallelThreshold = ParallelThreshold);

    // Scans one file's bytes followed by one space, the separator the run appends to every
    // file's text. A first byte of 255 or 254 means UTF-16 little-endian with the mark kept
    // as a character; anything else is UTF-8, where each byte of an invalid sequence stands
    // for one U+FFFD.
    Totals scanFile(std::span<const char> bytes, const Progress &progress = {});

    // The pages of the file scanFile counted last.
    const TextPages &pages() const { return m_pages; }

private:
    // What one page holds, in 16-bit units: all of them, those that are not white space, and
    // those that are unreadable.
    struct PageCounts
    {
        std::int64_t units = 0;
        std::int64_t text = 0;
        std::int64_t unreadable = 0;
    };
    // The running totals of a part of the text where its open page began.
    struct PageStart
    {
        std::int64_t units = 0;
        std::int64_t white = 0;
        std::int64_t unreadable = 0;
    };

    Totals scanPart(const unsigned char *begin, const unsigned char *end, bool utf16, const Progress &progress);
    Totals scanInTwo(const unsigned char *begin, const unsigned char *split, const unsigned char *end, bool utf16,
                     const Progress &progress);
    static const unsigned char *separatorNearMiddle(const unsigned char *begin, const unsigned char *end, bool utf16,
                                                    bool lineEndOnly);
    // Words: whether the byte pass also counts the ASCII words; a choice per text, so the
    // loop over the bytes tests nothing more for it.
    template <bool Words>
    Totals scanUtf8(const unsigned char *p, const unsigned char *end, const Progress &progress);
    template <bool Words>
    Totals scanUtf16(const unsigned char *p, const unsigned char *end, const Progress &progress);
    void appendLetters(const unsigned char *begin, const unsigned char *end);
    void endToken();
    // Ends the open page at a form feed (which belongs to no page) or at the part's end, given
    // the part's running totals up to there.
    void endPage(PageStart &start, std::int64_t units, std::int64_t white, std::int64_t unreadable);
    void takePagesOfSecondPart(const TextScanner &second);
    void classifyPages();

    WordTally &m_tally;
    CountOptions m_options;
    std::ptrdiff_t m_parallelThreshold;
    std::vector<char> m_word; // the current token's letters, then padding for the tally
    std::size_t m_wordLength = 0;
    std::int64_t m_words = 0;
    std::vector<PageCounts> m_pageCounts; // of the part being scanned; the last page is still open
    TextPages m_pages;
};

// The number of bytes and of UTF-16 units of the UTF-8 sequence that starts at p with a
// byte of 128 or more: a valid sequence gives its length and 1 or 2 units; an invalid
// first byte gives 1 and 1 (one U+FFFD), the rest following on their own.
struct Utf8Step
{
    int bytes;
    int units;
};
Utf8Step DecodeUtf8Step(const unsigned char *p, const unsigned char *end);
