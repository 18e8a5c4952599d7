#include "WordContexts.h"

#include "counting/TextReader.h"
#include "counting/UnicodeContexts.h"

#include <algorithm>

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\r';
}

// White space a token may hold at its ends, but that is not part of the word shown.
bool isTrimmed(char c)
{
    return c == '\n' || c == '\t' || c == '\v' || c == '\f';
}

bool isLetter(char c)
{
    return unsigned((c | 0x20) - 'a') < 26;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isWhite(QChar c)
{
    return c.isSpace() || c == QChar(0);
}

// A run of white space is one space; none at either end.
QString collapsedWhiteSpace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inWhite = false;
    for (const QChar c : text) {
        if (isWhite(c)) {
            inWhite = true;
            continue;
        }
        if (inWhite && !out.isEmpty())
            out += QLatin1Char(' ');
        inWhite = false;
        out += c;
    }
    return out;
}

// Walks a decoded stretch from the word outwards (backwards for the left context), taking at
// most `width` code points, a run of white space as one space and none next to the word.
// `enough` tells whether the stretch held all the context needs, or a longer one is wanted
// (unless it reaches the text's end).
QString contextFrom(const QString &stretch, int width, bool backwards, bool &enough)
{
    QString out;
    out.reserve(2 * width);
    const qsizetype size = stretch.size();
    qsizetype i = backwards ? size - 1 : 0;
    const auto inside = [&](qsizetype at) { return at >= 0 && at < size; };
    const qsizetype step = backwards ? -1 : 1;
    while (inside(i) && isWhite(stretch.at(i)))
        i += step;
    int taken = 0;
    bool space = false;
    while (inside(i) && taken < width) {
        const QChar c = stretch.at(i);
        if (isWhite(c)) {
            space = true;
            i += step;
            continue;
        }
        if (space) {
            space = false;
            out += QLatin1Char(' ');
            if (++taken == width)
                break;
        }
        out += c;
        i += step;
        // The other half of a surrogate pair belongs to the same code point.
        if (inside(i)
            && (backwards ? c.isLowSurrogate() && stretch.at(i).isHighSurrogate()
                          : c.isHighSurrogate() && stretch.at(i).isLowSurrogate())) {
            out += stretch.at(i);
            i += step;
        }
        ++taken;
    }
    enough = taken == width;
    if (backwards)
        std::reverse(out.begin(), out.end());
    return out.trimmed();
}

QString decoded(std::span<const char> text, std::int64_t begin, std::int64_t end)
{
    return QString::fromUtf8(text.data() + begin, qsizetype(end - begin));
}

// Reads further back or on until the context is complete, or the text ends: long runs of
// white space (blank pages) shrink to one space.
QString leftContext(std::span<const char> text, std::int64_t end, int width)
{
    for (std::int64_t reach = 4 * std::int64_t(width) + 16;; reach *= 4) {
        std::int64_t begin = std::max<std::int64_t>(0, end - reach);
        for (int i = 0; i < 3 && begin > 0 && begin < end && isContinuation(text[std::size_t(begin)]); ++i)
            ++begin;
        bool enough = false;
        QString context = contextFrom(decoded(text, begin, end), width, true, enough);
        if (begin == 0 || enough)
            return context;
    }
}

QString rightContext(std::span<const char> text, std::int64_t begin, int width)
{
    const auto size = std::int64_t(text.size());
    for (std::int64_t reach = 4 * std::int64_t(width) + 16;; reach *= 4) {
        std::int64_t end = std::min(size, begin + reach);
        // Not in the middle of a character.
        while (end < size && end > begin && isContinuation(text[std::size_t(end)]))
            --end;
        bool enough = false;
        QString context = contextFrom(decoded(text, begin, end), width, false, enough);
        if (end == size || enough)
            return context;
    }
}

} // namespace

ContextText::ContextText(const QString &path)
    : m_file(std::make_unique<MappedFile>(path))
    , m_bytes(m_file->bytes())
{
    const auto *first = reinterpret_cast<const unsigned char *>(m_bytes.data());
    if (m_bytes.empty() || (first[0] != 0xFF && first[0] != 0xFE))
        return;
    // UTF-16 little-endian with the mark kept as a character, as the scanner reads it; an odd
    // last byte is one U+FFFD.
    const qsizetype units = qsizetype(m_bytes.size() / 2);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_bytes.data()), units);
    if (m_bytes.size() % 2)
        text += QChar(QChar::ReplacementCharacter);
    m_converted = text.toUtf8();
    m_bytes = std::span<const char>(m_converted.constData(), std::size_t(m_converted.size()));
    m_file.reset();
}

ContextText::~ContextText() = default;

ContextFinder::ContextFinder(const CountOptions &options, std::string word)
    : m_options(options)
    , m_word(std::move(word))
{
    if (m_options.unicodeWords)
        m_unicode = std::make_unique<UnicodeContextFinder>(m_options.ignoreCase, m_word);
}

ContextFinder::~ContextFinder() = default;

void ContextFinder::find(std::span<const char> text, std::int32_t textIndex, ContextCursor &cursor,
                         std::vector<WordContext> &out, std::int64_t bytes)
{
    if (m_word.empty()) {
        cursor.at = std::int64_t(text.size());
        return;
    }
    if (m_unicode)
        m_unicode->find(text, textIndex, cursor, out, bytes);
    else
        findLetterWords(text, textIndex, cursor, out, bytes);
}

std::vector<WordContext> ContextFinder::findAll(std::span<const char> text, std::int32_t textIndex)
{
    std::vector<WordContext> out;
    ContextCursor cursor;
    while (!cursor.done(text))
        find(text, textIndex, cursor, out);
    return out;
}

// The scanner's tokens: what lies between spaces and carriage returns; a token's word is its
// ASCII letters, lower-cased when case is ignored. Compared letter by letter as they come.
void ContextFinder::findLetterWords(std::span<const char> text, std::int32_t textIndex, ContextCursor &cursor,
                                    std::vector<WordContext> &out, std::int64_t bytes)
{
    const char *const base = text.data();
    const char *const end = base + text.size();
    const char *p = base + cursor.at;
    const char *const stop = end - p > bytes ? p + bytes : end;
    const char caseBit = m_options.ignoreCase ? 0x20 : 0;
    const char *const word = m_word.data();
    const std::size_t wordLength = m_word.size();
    std::int32_t page = cursor.page;
    while (p < end && p < stop) {
        if (isSeparator(*p)) {
            ++p;
            continue;
        }
        const char *first = nullptr;
        const char *last = nullptr;
        std::int32_t wordPage = page;
        std::size_t matched = 0;
        bool matches = true;
        for (; p < end && !isSeparator(*p); ++p) {
            const char c = *p;
            if (isTrimmed(c)) {
                page += c == '\f';
                continue;
            }
            if (!first) {
                first = p;
                wordPage = page;
            }
            last = p;
            if (isLetter(c)) {
                if (matched < wordLength && char(c | caseBit) == word[matched])
                    ++matched;
                else
                    matches = false;
            }
        }
        if (matches && matched == wordLength)
            out.push_back({textIndex, wordPage, first - base, std::int32_t(last - first + 1)});
    }
    cursor.at = p - base;
    cursor.page = page;
}

ContextLine ContextLineOf(std::span<const char> text, const WordContext &context, int width)
{
    const std::int64_t end = context.begin + context.length;
    return {leftContext(text, context.begin, width), collapsedWhiteSpace(decoded(text, context.begin, end)),
            rightContext(text, end, width)};
}
