/*
 * Turns a word into the form a counting mode tallies it in: the ASCII letters alone in the letter
 * mode, or the Unicode cleaning when unicodeWords is set.
 */
#include "WordCleaning.h"

#include "UnicodeWords.h"

std::string CleanedLetterWord(QStringView word, bool ignoreCase)
{
    std::string cleaned;
    for (const QChar c : word) {
        const char16_t unit = c.unicode();
        if (unit >= u'A' && unit <= u'Z')
            cleaned += char(ignoreCase ? unit - u'A' + 'a' : unit);
        else if (unit >= u'a' && unit <= u'z')
            cleaned += char(unit);
    }
    return cleaned;
}

WordCleaner CleanerFor(const CountOptions &options)
{
    const bool ignoreCase = options.ignoreCase;
    if (options.unicodeWords)
        return [ignoreCase](QStringView word) { return CleanedUnicodeWord(word, ignoreCase); };
    return [ignoreCase](QStringView word) { return CleanedLetterWord(word, ignoreCase); };
}

std::size_t CodePointCount(std::string_view utf8)
{
    std::size_t count = 0;
    // Counts each byte that is not a continuation byte (10xxxxxx), so "é" (C3 A9) counts as 1 and
    // "ab" as 2.
    for (const char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}
