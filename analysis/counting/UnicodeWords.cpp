#include "UnicodeWords.h"

#include "base/RunFailure.h"
#include "counting/IcuText.h"
#include "counting/TextScanner.h"
#include "counting/WordTally.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A chunk ends at the first line end after this many bytes, so that the UTF-16 copies of a
// long text stay small...
constexpr std::ptrdiff_t ChunkBytes = 1 << 20;
// ...or, where the lines are longer than this, before a space that follows an ASCII letter or
// digit: as sure a word break and normalization boundary as a line end.
constexpr std::ptrdiff_t LongestChunk = 8 << 20;

const icu::Normalizer2 &normalizer(bool ignoreCase)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n =
        ignoreCase ? icu::Normalizer2::getNFKCCasefoldInstance(status) : icu::Normalizer2::getNFKCInstance(status);
    CheckIcu(status, "load the normalization data");
    return *n;
}

// NFKC_Casefold removes the default ignorable characters itself; NFKC keeps them, and they
// are removed after it. Frozen, so that every thread may read it.
struct DefaultIgnorables
{
    icu::UnicodeSet set;
    DefaultIgnorables()
    {
        UErrorCode status = U_ZERO_ERROR;
        set.applyPattern(icu::UnicodeString(u"[:Default_Ignorable_Code_Point:]"), status);
        CheckIcu(status, "load the default ignorable characters");
        set.freeze();
    }
};

const icu::UnicodeSet &defaultIgnorables()
{
    static const DefaultIgnorables ignorables;
    return ignorables.set;
}

// The normalized text: `text` itself when it is normalized already (most text is), else
// `buffer`. Only the part after the normalized prefix is normalized.
const icu::UnicodeString &normalized(const icu::UnicodeString &text, icu::UnicodeString &buffer, bool ignoreCase)
{
    const icu::Normalizer2 &n = normalizer(ignoreCase);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t prefix = n.spanQuickCheckYes(text, status);
    CheckIcu(status, "normalize the text");
    const icu::UnicodeString *result = &text;
    if (prefix < text.length()) {
        buffer.setTo(text, 0, prefix);
        n.normalizeSecondAndAppend(buffer, text.tempSubString(prefix), status);
        CheckIcu(status, "normalize the text");
        result = &buffer;
    }
    if (ignoreCase)
        return *result;
    const icu::UnicodeSet &ignorable = defaultIgnorables();
    const char16_t *s = result->getBuffer();
    const int32_t length = result->length();
    int32_t i = ignorable.span(s, length, USET_SPAN_NOT_CONTAINED);
    if (i == length)
        return *result;
    icu::UnicodeString kept(*result, 0, i);
    while (i < length) {
        i += ignorable.span(s + i, length - i, USET_SPAN_CONTAINED);
        const int32_t run = ignorable.span(s + i, length - i, USET_SPAN_NOT_CONTAINED);
        kept.append(*result, i, run);
        i += run;
    }
    buffer = std::move(kept);
    return buffer;
}

char16_t *writableBuffer(icu::UnicodeString &text, std::ptrdiff_t units)
{
    char16_t *buffer = units < INT32_MAX ? text.getBuffer(int32_t(units)) : nullptr;
    if (!buffer)
        throw RunFailure(QStringLiteral("Unicode words: a line of the text is too long"));
    return buffer;
}

// NFKC_Casefold maps A-Z to a-z whatever surrounds them; done while decoding, it leaves
// most text already normalized, so that the normalizer has nothing to do.
char16_t folded(char16_t unit, bool foldAscii)
{
    return foldAscii && unsigned(unit - u'A') < 26 ? char16_t(unit | 0x20) : unit;
}

// UTF-8 as the scanner reads it: each byte of an invalid sequence is one U+FFFD.
void decodeUtf8(const unsigned char *p, const unsigned char *end, bool foldAscii, icu::UnicodeString &out)
{
    char16_t *const start = writableBuffer(out, end - p);
    char16_t *o = start;
    while (p < end) {
        if (*p < 0x80) {
            *o++ = folded(*p++, foldAscii);
            continue;
        }
        const Utf8Step step = DecodeUtf8Step(p, end);
        if (step.bytes == 1) {
            *o++ = Replacement;
        } else if (step.bytes == 2) {
            *o++ = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        } else if (step.bytes == 3) {
            const auto c = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            *o++ = c == RightSingleQuote ? Apostrophe : c;
        } else {
            const UChar32 c = ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *o++ = U16_LEAD(c);
            *o++ = U16_TRAIL(c);
        }
        p += step.bytes;
    }
    out.releaseBuffer(int32_t(o - start));
}

// An odd last byte reads as one U+FFFD, as the scanner counts it.
void decodeUtf16(const unsigned char *p, const unsigned char *end, bool foldAscii, icu::UnicodeString &out)
{
    char16_t *const start = writableBuffer(out, (end - p + 1) / 2);
    char16_t *o = start;
    for (; end - p >= 2; p += 2) {
        const auto unit = char16_t(p[0] | (p[1] << 8));
        *o++ = unit == RightSingleQuote ? Apostrophe : folded(unit, foldAscii);
    }
    if (p < end)
        *o++ = Replacement;
    out.releaseBuffer(int32_t(o - start));
}

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || unsigned((c | 0x20) - 'a') < 26;
}

const unsigned char *findLineEnd(const unsigned char *p, const unsigned char *end, bool utf16)
{
    if (!utf16)
        return static_cast<const unsigned char *>(std::memchr(p, '\r', std::size_t(end - p)));
    for (; end - p >= 2; p += 2) {
        if (p[0] == '\r' && p[1] == 0)
            return p;
    }
    return nullptr;
}

// p lies at least one character past the part's start.
const unsigned char *findSpaceAfterWord(const unsigned char *p, const unsigned char *end, bool utf16)
{
    if (!utf16) {
        for (; p < end; ++p) {
            if (*p == ' ' && isAsciiAlnum(p[-1]))
                return p;
        }
        return nullptr;
    }
    for (; end - p >= 2; p += 2) {
        if (p[0] == ' ' && p[1] == 0 && p[-1] == 0 && isAsciiAlnum(p[-2]))
            return p;
    }
    return nullptr;
}

const unsigned char *chunkEnd(const unsigned char *p, const unsigned char *end, bool utf16)
{
    if (end - p <= ChunkBytes)
        return end;
    const unsigned char *from = p + ChunkBytes; // even, as a UTF-16 unit must start
    const unsigned char *window = end - from > LongestChunk ? from + LongestChunk : end;
    for (const unsigned char *cut :
         {findLineEnd(from, window, utf16), findSpaceAfterWord(from, end, utf16), findLineEnd(window, end, utf16)}) {
        if (cut)
            return cut;
    }
    return end;
}

bool holdsLetter(const char16_t *p, const char16_t *end)
{
    while (p < end) {
        const char16_t unit = *p;
        if (unit < 0x80) {
            if (unsigned((unit | 0x20) - 'a') < 26)
                return true;
            ++p;
            continue;
        }
        UChar32 c;
        int32_t i = 0;
        U16_NEXT(p, i, end - p, c);
        if (u_isalpha(c))
            return true;
        p += i;
    }
    return false;
}

// Writes the units as UTF-8 (a lone surrogate as U+FFFD) followed by the tally's padding, and
// gives the length without it.
std::size_t encodeUtf8(const char16_t *p, const char16_t *end, std::vector<char> &out)
{
    const std::size_t most = 3 * std::size_t(end - p) + WordTally::Padding;
    if (out.size() < most)
        out.resize(2 * most);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    const auto *const start = o;
    while (p < end) {
        UChar32 c = *p++;
        if (c < 0x80) {
            *o++ = (unsigned char)c;
            continue;
        }
        if (c < 0x800) {
            *o++ = (unsigned char)(0xC0 | (c >> 6));
            *o++ = (unsigned char)(0x80 | (c & 0x3F));
            continue;
        }
        if (U16_IS_SURROGATE(c)) {
            if (U16_IS_SURROGATE_LEAD(c) && p < end && U16_IS_TRAIL(*p)) {
                c = U16_GET_SUPPLEMENTARY(c, *p++);
                *o++ = (unsigned char)(0xF0 | (c >> 18));
                *o++ = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
                *o++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
                *o++ = (unsigned char)(0x80 | (c & 0x3F));
                continue;
            }
            c = Replacement;
        }
        *o++ = (unsigned char)(0xE0 | (c >> 12));
        *o++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        *o++ = (unsigned char)(0x80 | (c & 0x3F));
    }
    return std::size_t(o - start);
}

// What one thread works with, made at its first text and kept for the next: a break iterator
// is costly to make, and the buffers grow to a chunk's size once.
struct ThreadState
{
    std::unique_ptr<icu::BreakIterator> breaks;
    icu::UnicodeString text;
    icu::UnicodeString normalized;
    std::vector<char> word;
};

ThreadState &threadState()
{
    thread_local ThreadState state;
    if (!state.breaks) {
        UErrorCode status = U_ZERO_ERROR;
        state.breaks.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        CheckIcu(status, "load the word break rules");
    }
    return state;
}

std::int64_t addWords(const icu::UnicodeString &text, ThreadState &state, WordTally &tally)
{
    icu::BreakIterator &breaks = *state.breaks;
    breaks.setText(text);
    const char16_t *s = text.getBuffer();
    std::int64_t words = 0;
    int32_t start = breaks.first();
    for (int32_t stop = breaks.next(); stop != icu::BreakIterator::DONE; start = stop, stop = breaks.next()) {
        if (!holdsLetter(s + start, s + stop))
            continue;
        tally.addPadded(state.word.data(), encodeUtf8(s + start, s + stop, state.word));
        ++words;
    }
    return words;
}

} // namespace

UnicodeWords::UnicodeWords(WordTally &tally, bool ignoreCase)
    : m_tally(tally)
    , m_ignoreCase(ignoreCase)
{
}

std::int64_t UnicodeWords::scan(const unsigned char *begin, const unsigned char *end, bool utf16,
                                const Progress &progress)
{
    ThreadState &state = threadState();
    std::int64_t words = 0;
    for (const unsigned char *p = begin; p < end;) {
        const unsigned char *cut = chunkEnd(p, end, utf16);
        if (utf16)
            decodeUtf16(p, cut, m_ignoreCase, state.text);
        else
            decodeUtf8(p, cut, m_ignoreCase, state.text);
        words += addWords(normalized(state.text, state.normalized, m_ignoreCase), state, m_tally);
        p = cut;
        if (progress)
            progress(double(p - begin) / double(end - begin));
    }
    return words;
}

std::string CleanedUnicodeWord(QStringView word, bool ignoreCase)
{
    icu::UnicodeString text(reinterpret_cast<const char16_t *>(word.utf16()), int32_t(word.size()));
    text.findAndReplace(icu::UnicodeString(RightSingleQuote), icu::UnicodeString(Apostrophe));
    icu::UnicodeString buffer;
    const icu::UnicodeString &clean = normalized(text, buffer, ignoreCase);
    std::vector<char> utf8;
    const std::size_t length = encodeUtf8(clean.getBuffer(), clean.getBuffer() + clean.length(), utf8);
    return std::string(utf8.data(), length);
}
