#pragma once

#include <QStringView>

#include <cstdint>
#include <functional>
#include <string>

class WordTally;

// The words of a text in every language (CountOptions::unicodeWords). U+2019 reads as an
// apostrophe; the text is normalized to NFKC_Casefold when case is ignored, else to NFKC
// without the default ignorable characters; ICU's word breaks of the root locale (UAX #29,
// with its dictionaries for the scripts written without spaces) cut it into segments, and a
// segment with at least one letter (general category L) is a word. The words go into the
// tally as UTF-8. ICU stays inside the source file: its objects are made once per thread.
class UnicodeWords
{
public:
    using Progress = std::function<void(double fraction)>;

    UnicodeWords(WordTally &tally, bool ignoreCase);

    // Adds the words of bytes [begin, end), UTF-16 little-endian or else UTF-8 (an invalid
    // byte is one U+FFFD), and gives their number. The part must begin at the text's start or
    // at a carriage return, which no word, normalization or break rule crosses. The text is
    // taken in chunks that end before a line end, so memory stays bounded.
    std::int64_t scan(const unsigned char *begin, const unsigned char *end, bool utf16, const Progress &progress = {});

private:
    WordTally &m_tally;
    bool m_ignoreCase;
};

// One word cleaned as the scan cleans its words, without cutting it into segments: U+2019
// made an apostrophe and the text normalized, as UTF-8.
std::string CleanedUnicodeWord(QStringView word, bool ignoreCase);
