/*
 * Finds where one word occurs in UTF-8 text, giving each occurrence's page and its byte range in
 * the original. find decodes a piece that ends at a carriage return into UTF-16 and keeps every
 * unit's byte offset. It then normalizes the piece with NFKC, case-folded when case is ignored,
 * and records stretches that map normalized units back to original ones. Finally it walks ICU word
 * breaks for tokens equal to the word. The cursor carries the byte position and the page from one
 * call to the next, so calls must go over a text in order.
 */
#include "UnicodeContexts.h"

#include "counting/IcuText.h"
#include "counting/TextScanner.h"

#include <QString>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>

namespace {

// A piece of text ends at the first carriage return after this many bytes: no word break
// rule and no normalization looks across one, so the pieces find what the whole text holds.
constexpr std::int64_t PieceBytes = 1 << 20;

// A stretch of the normalized text and the stretch of the original it came from. Where the
// normalizer left the text as it was, each unit maps to its own; elsewhere the whole stretch
// maps to the whole original one.
struct Stretch
{
    // Where the stretch begins in `normalized`; stretches are appended in order, so these values
    // never decrease and can be binary-searched.
    int32_t normalized = 0;
    int32_t original = 0;
    int32_t originalEnd = 0;
    // True when the stretch maps unit for unit, so an offset inside it carries over.
    bool identical = false;
};

// ASCII letters are tested by setting bit 5 to fold them to lower case; other characters are
// tested by ICU's alphabetic property. A token of digits or punctuation alone is therefore never
// reported.
bool holdsLetter(const char16_t *p, const char16_t *end)
{
    while (p < end) {
        UChar32 c;
        int32_t i = 0;
        U16_NEXT(p, i, end - p, c);
        // For example, 'Q' (0x51) becomes 0x71, which is 16 after 'a', below 26. '5' (0x35) gives
        // 0x35 - 0x61, which wraps to a huge unsigned value and fails.
        if (c < 0x80 ? unsigned((c | 0x20) - 'a') < 26 : bool(u_isalpha(c)))
            return true;
        p += i;
    }
    return false;
}

} // namespace

struct UnicodeContextFinder::State
{
    bool ignoreCase = true;
    const icu::Normalizer2 *normalizer = nullptr;
    icu::UnicodeSet ignorables;
    std::unique_ptr<icu::BreakIterator> breaks;
    icu::UnicodeString word;
    icu::UnicodeString original;
    std::vector<std::int64_t> byteOffsets; // of each unit of `original`, and of its end
    icu::UnicodeString normalized;
    std::vector<Stretch> stretches;

    void decode(const char *begin, const char *end, std::int64_t offset);
    void normalize();
    void appendIdentical(int32_t from, int32_t to);
    void appendNormalized(int32_t from, int32_t to);
    int32_t originalStart(int32_t normalizedUnit) const;
    int32_t originalEnd(int32_t normalizedEnd) const;
};

// UTF-8 as the scanner reads it (each byte of an invalid sequence is one U+FFFD), U+2019 as
// an apostrophe, with the byte offset of every unit.
void UnicodeContextFinder::State::decode(const char *begin, const char *end, std::int64_t offset)
{
    original.remove();
    byteOffsets.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(begin);
    const auto *const last = reinterpret_cast<const unsigned char *>(end);
    const auto *const start = p;
    while (p < last) {
        const std::int64_t at = offset + (p - start);
        if (*p < 0x80) {
            original.append(char16_t(*p++));
            byteOffsets.push_back(at);
            continue;
        }
        const Utf8Step step = DecodeUtf8Step(p, last);
        // An invalid step of one byte keeps the replacement character.
        UChar32 c = Replacement;
        // The payload bits are masked and shifted. For example, C3 A9 gives (0x03 << 6) | 0x29 =
        // 0xE9.
        if (step.bytes == 2)
            c = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
        else if (step.bytes == 3)
            c = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        else if (step.bytes == 4)
            c = ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        if (c == RightSingleQuote)
            c = Apostrophe;
        original.append(c);
        // A four-byte character becomes a surrogate pair, and both of its units get the offset of
        // the sequence's first byte.
        for (int i = 0; i < step.units; ++i)
            byteOffsets.push_back(at);
        p += step.bytes;
    }
    // This final offset is where a match that ends at the piece's last unit maps its end.
    byteOffsets.push_back(offset + (p - start));
}

// When case is ignored, the case-folding normalizer already drops the ignorables, so the span is
// copied whole.
void UnicodeContextFinder::State::appendIdentical(int32_t from, int32_t to)
{
    // NFKC keeps the default ignorable characters, which the count removes after it.
    while (from < to) {
        int32_t kept = to;
        if (!ignoreCase)
            kept = from + ignorables.span(original.getBuffer() + from, to - from, USET_SPAN_NOT_CONTAINED);
        if (kept > from) {
            stretches.push_back({normalized.length(), from, kept, true});
            normalized.append(original, from, kept - from);
        }
        if (kept == to)
            break;
        // A run of ignorables becomes a stretch that adds nothing to `normalized`, so the next
        // stretch starts at the same normalized unit.
        const int32_t removed = kept + ignorables.span(original.getBuffer() + kept, to - kept, USET_SPAN_CONTAINED);
        stretches.push_back({normalized.length(), kept, removed, false});
        from = removed;
    }
}

void UnicodeContextFinder::State::appendNormalized(int32_t from, int32_t to)
{
    UErrorCode status = U_ZERO_ERROR;
    // The whole stretch maps to the whole original stretch, so a match inside it widens to that
    // stretch's bounds.
    icu::UnicodeString piece = normalizer->normalize(original.tempSubString(from, to - from), status);
    CheckIcu(status, "normalize the text");
    // NFKC without case folding keeps the ignorables, so they are cut out of the normalized piece
    // here.
    if (!ignoreCase) {
        icu::UnicodeString kept;
        const char16_t *s = piece.getBuffer();
        for (int32_t i = 0; i < piece.length();) {
            const int32_t run = ignorables.span(s + i, piece.length() - i, USET_SPAN_NOT_CONTAINED);
            kept.append(piece, i, run);
            i += run;
            i += ignorables.span(s + i, piece.length() - i, USET_SPAN_CONTAINED);
        }
        piece = kept;
    }
    stretches.push_back({normalized.length(), from, to, false});
    normalized.append(piece);
}

// The normalized text of `original`, as UnicodeWords gets it: what is normalized already is
// taken as it is, the rest one stretch between two normalization boundaries at a time.
void UnicodeContextFinder::State::normalize()
{
    normalized.remove();
    stretches.clear();
    const int32_t length = original.length();
    for (int32_t p = 0; p < length;) {
        UErrorCode status = U_ZERO_ERROR;
        // Units up to `yes` are surely normalized already and are copied unit for unit.
        const int32_t yes = p + normalizer->spanQuickCheckYes(original.tempSubString(p), status);
        CheckIcu(status, "normalize the text");
        appendIdentical(p, yes);
        if (yes >= length)
            break;
        // The stretch runs from the first unsure character to the next character with a
        // normalization boundary before it. Normalizing that stretch alone then gives what
        // normalizing the whole text would.
        int32_t q = yes + U16_LENGTH(original.char32At(yes));
        while (q < length && !normalizer->hasBoundaryBefore(original.char32At(q)))
            q += U16_LENGTH(original.char32At(q));
        appendNormalized(yes, q);
        p = q;
    }
}

int32_t UnicodeContextFinder::State::originalStart(int32_t unit) const
{
    // The first stretch starting after the unit is found, so the stretch before it holds the unit.
    // The first stretch always starts at 0. For example, the identical stretch {10, 14} maps unit
    // 12 to 16.
    auto s = std::upper_bound(stretches.begin(), stretches.end(), unit,
                              [](int32_t u, const Stretch &stretch) { return u < stretch.normalized; });
    --s;
    return s->identical ? s->original + (unit - s->normalized) : s->original;
}

int32_t UnicodeContextFinder::State::originalEnd(int32_t end) const
{
    // The last unit, end - 1, is looked up rather than end. A match that ends where a stretch ends
    // therefore maps into that stretch, not into the next one.
    auto s = std::upper_bound(stretches.begin(), stretches.end(), end - 1,
                              [](int32_t u, const Stretch &stretch) { return u < stretch.normalized; });
    --s;
    return s->identical ? s->original + (end - s->normalized) : s->originalEnd;
}

UnicodeContextFinder::UnicodeContextFinder(bool ignoreCase, std::string_view word)
    : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.ignoreCase = ignoreCase;
    UErrorCode status = U_ZERO_ERROR;
    // Case folding is part of the normalization only when case is ignored.
    s.normalizer =
        ignoreCase ? icu::Normalizer2::getNFKCCasefoldInstance(status) : icu::Normalizer2::getNFKCInstance(status);
    CheckIcu(status, "load the normalization data");
    s.ignorables.applyPattern(icu::UnicodeString(u"[:Default_Ignorable_Code_Point:]"), status);
    CheckIcu(status, "load the default ignorable characters");
    // Freezing makes the set read-only and fast for the many span calls.
    s.ignorables.freeze();
    s.breaks.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    CheckIcu(status, "load the word break rules");
    s.word = icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), int32_t(word.size())));
}

UnicodeContextFinder::~UnicodeContextFinder() = default;

void UnicodeContextFinder::find(std::span<const char> text, std::int32_t textIndex, ContextCursor &cursor,
                                std::vector<WordContext> &out, std::int64_t bytes)
{
    State &s = *m_state;
    const char *const base = text.data();
    const auto size = std::int64_t(text.size());
    const std::int64_t from = cursor.at;
    // A piece covers at least one byte and at most PieceBytes, so a `bytes` of zero or less still
    // moves the cursor on.
    std::int64_t cut = from + std::clamp<std::int64_t>(bytes, 1, PieceBytes);
    if (cut >= size) {
        cut = size;
    } else {
        // The piece is extended to the next carriage return. For example, with `from` at 0,
        // `bytes` at 100 and a CR at 150, `cut` becomes 150 and the next call starts at that CR.
        const void *lineEnd = std::memchr(base + cut, '\r', std::size_t(size - cut));
        cut = lineEnd ? static_cast<const char *>(lineEnd) - base : size;
    }
    s.decode(base + from, base + cut, from);
    s.normalize();

    const char16_t *n = s.normalized.getBuffer();
    const char16_t *word = s.word.getBuffer();
    const int32_t wordLength = s.word.length();
    std::int64_t counted = from;
    std::int32_t page = cursor.page;
    s.breaks->setText(s.normalized);
    int32_t start = s.breaks->first();
    for (int32_t stop = s.breaks->next(); stop != icu::BreakIterator::DONE; start = stop, stop = s.breaks->next()) {
        // Lengths are compared first; then the units are compared as raw bytes, two for each
        // char16_t.
        if (stop - start != wordLength || std::memcmp(n + start, word, std::size_t(wordLength) * 2) != 0
            || !holdsLetter(n + start, n + stop))
            continue;
        // Both ends of the token map through the stretches to byte offsets in `text`.
        const std::int64_t begin = s.byteOffsets[std::size_t(s.originalStart(start))];
        const std::int64_t end = s.byteOffsets[std::size_t(s.originalEnd(stop))];
        // Form feeds are counted only from the last counted position, so each byte is counted once
        // and the page stays in step with the matches.
        page += std::int32_t(std::count(base + counted, base + begin, '\f'));
        counted = begin;
        out.push_back({textIndex, page, begin, std::int32_t(end - begin)});
    }
    // The form feeds after the last match still count, so the next call starts on the right page.
    cursor.page = page + std::int32_t(std::count(base + counted, base + cut, '\f'));
    cursor.at = cut;
}
