#include "TextScanner.h"

#include "counting/UnicodeWords.h"
#include "counting/WordTally.h"

#include <array>
#include <atomic>
#include <exception>
#include <thread>

namespace {

// The classes from FormFeed on are rare, and tested apart from the common ones.
enum CharClass : unsigned char { Other, Letter, Space, CarriageReturn, LineFeed, NonAscii, FormFeed, OtherWhite };

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 128; c < 256; ++c)
        classes[c] = NonAscii;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = Letter;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = Letter;
    classes[' '] = Space;
    classes['\r'] = CarriageReturn;
    classes['\n'] = LineFeed;
    classes['\f'] = FormFeed;
    classes['\t'] = OtherWhite;
    classes['\v'] = OtherWhite;
    return classes;
}
constexpr std::array<unsigned char, 256> Classes = makeClasses();

constexpr std::ptrdiff_t Slice = 1 << 20;

bool isContinuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return b >= low && b <= high;
}

struct Counters
{
    std::int64_t units = 0;
    std::int64_t carriageReturns = 0;
    std::int64_t lineFeeds = 0;
    std::int64_t spaces = 0;
    // Only for the pages: white space that is neither of the above, and unreadable characters.
    std::int64_t otherWhite = 0;
    std::int64_t formFeeds = 0;
    std::int64_t unreadable = 0;

    std::int64_t white() const { return spaces + carriageReturns + lineFeeds + otherWhite + formFeeds; }

    Totals totals() const
    {
        Totals t;
        t.lines = carriageReturns;
        t.charactersWithSpaces = units - carriageReturns - lineFeeds;
        t.charactersWithoutSpaces = t.charactersWithSpaces - spaces;
        return t;
    }
};

// Whether the valid three-byte UTF-8 sequence at p is U+FFFD or a private-use character
// (U+E000 to U+F8FF: EE 80 80 to EF A3 BF).
bool isUnreadableSequence(const unsigned char *p)
{
    return p[0] == 0xEE || (p[0] == 0xEF && (p[1] <= 0xA3 || (p[1] == 0xBF && p[2] == 0xBD)));
}

bool isUnreadableUnit(unsigned unit)
{
    return unit == 0xFFFD || (unit >= 0xE000 && unit <= 0xF8FF);
}

} // namespace

Utf8Step DecodeUtf8Step(const unsigned char *p, const unsigned char *end)
{
    const unsigned char lead = p[0];
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return {1, 1};
    }
    if (end - p < length || !isContinuation(p[1], low, high))
        return {1, 1};
    for (int i = 2; i < length; ++i) {
        if (!isContinuation(p[i]))
            return {1, 1};
    }
    return {length, length == 4 ? 2 : 1};
}

TextScanner::TextScanner(WordTally &tally, const CountOptions &options, std::ptrdiff_t parallelThreshold)
    : m_tally(tally)
    , m_options(options)
    , m_parallelThreshold(parallelThreshold)
{
    m_word.resize(256);
}

Totals TextScanner::scanFile(std::span<const char> bytes, const Progress &progress)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = begin + bytes.size();
    const bool utf16 = !bytes.empty() && (begin[0] == 0xFF || begin[0] == 0xFE);
    m_words = 0;
    m_pageCounts.clear();
    const unsigned char *split =
        end - begin >= m_parallelThreshold ? separatorNearMiddle(begin, end, utf16, m_options.unicodeWords) : nullptr;
    const Totals totals = split ? scanInTwo(begin, split, end, utf16, progress) : scanPart(begin, end, utf16, progress);
    // The space the run appends after every file: one more character, and the end of the
    // last token.
    endToken();
    classifyPages();
    Totals withSpace = totals;
    withSpace.charactersWithSpaces += 1;
    withSpace.words = m_words;
    return withSpace;
}

Totals TextScanner::scanPart(const unsigned char *begin, const unsigned char *end, bool utf16, const Progress &progress)
{
    if (!m_options.unicodeWords)
        return utf16 ? scanUtf16<true>(begin, end, progress) : scanUtf8<true>(begin, end, progress);
    // The byte pass is a small share of the time next to the words.
    constexpr double byteShare = 0.1;
    const Progress bytesProgress = [&](double fraction) {
        if (progress)
            progress(fraction * byteShare);
    };
    const Totals totals =
        utf16 ? scanUtf16<false>(begin, end, bytesProgress) : scanUtf8<false>(begin, end, bytesProgress);
    m_words += UnicodeWords(m_tally, m_options.ignoreCase).scan(begin, end, utf16, [&](double fraction) {
        if (progress)
            progress(byteShare + fraction * (1 - byteShare));
    });
    return totals;
}

// A space or carriage return at or after the middle of the text: no token, and no UTF-8
// sequence, crosses it. Words in every language are split at a line end only: no word break
// rule and no normalization looks across one.
const unsigned char *TextScanner::separatorNearMiddle(const unsigned char *begin, const unsigned char *end, bool utf16,
                                                      bool lineEndOnly)
{
    const std::ptrdiff_t step = utf16 ? 2 : 1;
    for (const unsigned char *p = begin + ((end - begin) / 2 / step) * step; p + step <= end; p += step) {
        if (((*p == ' ' && !lineEndOnly) || *p == '\r') && (!utf16 || p[1] == 0))
            return p;
    }
    return nullptr;
}

// Large texts are counted by two threads, one half each, and the second half's tally is
// merged into this one: the same words and counts, in half the time.
Totals TextScanner::scanInTwo(const unsigned char *begin, const unsigned char *split, const unsigned char *end,
                              bool utf16, const Progress &progress)
{
    struct Abandoned
    {
    };
    WordTally secondTally;
    TextScanner second(secondTally, m_options);
    Totals secondTotals;
    std::exception_ptr secondFailure;
    std::atomic<bool> abandon{false};
    std::thread worker([&] {
        try {
            secondTotals = second.scanPart(split, end, utf16, [&](double) {
                if (abandon)
                    throw Abandoned{};
            });
            // The text's last token, ended by the space appended after the file.
            second.endToken();
        } catch (const Abandoned &) {
        } catch (...) {
            secondFailure = std::current_exception();
        }
    });

    Totals totals;
    const double share = double(split - begin) / double(end - begin);
    try {
        totals = scanPart(begin, split, utf16, [&](double fraction) {
            if (progress)
                progress(fraction * share);
        });
    } catch (...) {
        abandon = true;
        worker.join();
        throw;
    }
    worker.join();
    if (secondFailure)
        std::rethrow_exception(secondFailure);
    // The first half ends just before a separator, so its last token is complete.
    endToken();
    m_tally.merge(secondTally);
    m_words += second.m_words;
    takePagesOfSecondPart(second);
    totals += secondTotals;
    return totals;
}

// The second part's first page goes on the first part's last one: the split is no form feed.
void TextScanner::takePagesOfSecondPart(const TextScanner &second)
{
    PageCounts &joint = m_pageCounts.back();
    const PageCounts &front = second.m_pageCounts.front();
    joint.units += front.units;
    joint.text += front.text;
    joint.unreadable += front.unreadable;
    m_pageCounts.insert(m_pageCounts.end(), second.m_pageCounts.begin() + 1, second.m_pageCounts.end());
}

void TextScanner::endPage(PageStart &start, std::int64_t units, std::int64_t white, std::int64_t unreadable)
{
    const std::int64_t pageUnits = units - start.units;
    m_pageCounts.push_back({pageUnits, pageUnits - (white - start.white), unreadable - start.unreadable});
    // The form feed itself is white space that belongs to no page.
    start = {units + 1, white + 1, unreadable};
}

void TextScanner::classifyPages()
{
    // An empty last part is no page: the text ended with a form feed, or was empty.
    if (!m_pageCounts.empty() && m_pageCounts.back().units == 0)
        m_pageCounts.pop_back();
    m_pages = TextPages{};
    m_pages.count = std::int64_t(m_pageCounts.size());
    for (std::size_t i = 0; i < m_pageCounts.size(); ++i) {
        const PageCounts &page = m_pageCounts[i];
        const auto number = int(i + 1);
        if (page.text == 0)
            AddPage(m_pages.withoutText, number);
        else if (2 * page.unreadable > page.text)
            AddPage(m_pages.unreadable, number);
    }
}

void TextScanner::appendLetters(const unsigned char *begin, const unsigned char *end)
{
    const auto count = std::size_t(end - begin);
    if (m_wordLength + count + WordTally::Padding > m_word.size())
        m_word.resize(2 * (m_wordLength + count + WordTally::Padding));
    char *out = m_word.data() + m_wordLength;
    // Setting bit 5 of an ASCII letter gives its lower-case form.
    const unsigned char caseBit = m_options.ignoreCase ? 0x20 : 0;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = char(begin[i] | caseBit);
    m_wordLength += count;
}

void TextScanner::endToken()
{
    if (m_wordLength == 0)
        return;
    m_tally.addPadded(m_word.data(), m_wordLength);
    m_wordLength = 0;
    ++m_words;
}

template <bool Words>
Totals TextScanner::scanUtf8(const unsigned char *p, const unsigned char *end, const Progress &progress)
{
    const unsigned char *const begin = p;
    Counters counters;
    std::int64_t bytesWithoutUnit = 0; // continuation bytes of valid sequences
    PageStart page;
    while (p < end) {
        const unsigned char *sliceEnd = end - p > Slice ? p + Slice : end;
        while (p < sliceEnd) {
            const unsigned char cls = Classes[*p];
            if (cls == Letter) {
                const unsigned char *start = p;
                do
                    ++p;
                while (p < end && Classes[*p] == Letter);
                if constexpr (Words)
                    appendLetters(start, p);
                continue;
            }
            // Few enough cases that they are tested one after another, not looked up in a table.
            switch (cls) {
            case Space:
                ++counters.spaces;
                if constexpr (Words)
                    endToken();
                break;
            case CarriageReturn:
                ++counters.carriageReturns;
                if constexpr (Words)
                    endToken();
                break;
            case LineFeed:
                ++counters.lineFeeds;
                break;
            case NonAscii: {
                const Utf8Step step = DecodeUtf8Step(p, end);
                bytesWithoutUnit += step.bytes - step.units;
                // A byte of an invalid sequence reads as U+FFFD.
                counters.unreadable += step.bytes == 1 || (step.bytes == 3 && isUnreadableSequence(p));
                p += step.bytes;
                continue;
            }
            default:
                if (cls == FormFeed) [[unlikely]] {
                    endPage(page, (p - begin) - bytesWithoutUnit, counters.white(), counters.unreadable);
                    ++counters.formFeeds;
                } else if (cls == OtherWhite) [[unlikely]] {
                    ++counters.otherWhite;
                }
                break;
            }
            ++p;
        }
        if (progress)
            progress(double(p - begin) / double(end - begin));
    }
    counters.units = (end - begin) - bytesWithoutUnit;
    endPage(page, counters.units, counters.white(), counters.unreadable);
    return counters.totals();
}

template <bool Words>
Totals TextScanner::scanUtf16(const unsigned char *p, const unsigned char *end, const Progress &progress)
{
    const unsigned char *const begin = p;
    Counters counters;
    // An odd last byte cannot make a whole unit; it reads as one U+FFFD.
    counters.units = (end - begin + 1) / 2;
    const unsigned char *const lastPair = end - ((end - begin) % 2);
    PageStart page;
    unsigned char letters[256];
    std::size_t letterCount = 0;
    while (p < lastPair) {
        const unsigned char *sliceEnd = lastPair - p > Slice ? p + Slice : lastPair;
        for (; p < sliceEnd; p += 2) {
            const unsigned unit = unsigned(p[0]) | (unsigned(p[1]) << 8);
            const unsigned char cls = unit < 128 ? Classes[unit] : (unsigned char)NonAscii;
            if (cls == Letter) {
                if constexpr (Words) {
                    letters[letterCount++] = (unsigned char)(unit);
                    if (letterCount == sizeof letters) {
                        appendLetters(letters, letters + letterCount);
                        letterCount = 0;
                    }
                }
                continue;
            }
            if (cls != Space && cls != CarriageReturn) {
                counters.lineFeeds += cls == LineFeed;
                if (cls >= NonAscii) {
                    if (cls == NonAscii) {
                        counters.unreadable += isUnreadableUnit(unit);
                    } else if (cls == FormFeed) {
                        endPage(page, (p - begin) / 2, counters.white(), counters.unreadable);
                        ++counters.formFeeds;
                    } else {
                        ++counters.otherWhite;
                    }
                }
                continue;
            }
            if constexpr (Words) {
                appendLetters(letters, letters + letterCount);
                letterCount = 0;
                endToken();
            }
            if (cls == Space)
                ++counters.spaces;
            else
                ++counters.carriageReturns;
        }
        if (progress)
            progress(double(p - begin) / double(end - begin));
    }
    if constexpr (Words)
        appendLetters(letters, letters + letterCount);
    counters.unreadable += lastPair != end; // the odd last byte
    endPage(page, counters.units, counters.white(), counters.unreadable);
    return counters.totals();
}
