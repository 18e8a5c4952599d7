/*
 * Finds a word's occurrences in a run's texts a slice at a time, turns each into a table row, and
 * reorders them as concordancers do. ContextSearch walks its text indexes in order and hands each
 * text's bytes to its ContextFinder together with a ContextCursor that remembers where the search
 * stopped, so findMore can be called again and again until done. SortContexts first puts the
 * contexts in list order, then, for the word-beside orders, makes one key per context with
 * wordBeside and reorders them by those keys with a stable sort.
 */
#include "ContextSearch.h"

#include "counting/WordCleaning.h"
#include "run/RunTexts.h"

#include <algorithm>
#include <numeric>

QStringList ContextsHeader()
{
    return {QStringLiteral("File"), QStringLiteral("Page"), QStringLiteral("Left"), QStringLiteral("Word"),
            QStringLiteral("Right")};
}

QStringList ContextCells(const RunTexts &texts, const WordContext &context, int width)
{
    // The line is cut from the text's own bytes, `width` characters each side of the word, and the
    // page is the one the context recorded.
    const ContextLine line = ContextLineOf(texts.bytes(context.text), context, width);
    return {texts.text(context.text).tag, QString::number(context.page), line.left, line.word, line.right};
}

ContextSearch::ContextSearch(const RunTexts &texts, std::string word, std::vector<int> textIndexes)
    : m_texts(texts)
    , m_finder(texts.options(), std::move(word))
    , m_textIndexes(std::move(textIndexes))
{
    // An empty list stands for every text in its list order: three texts give {0, 1, 2}.
    if (m_textIndexes.empty()) {
        m_textIndexes.resize(std::size_t(texts.count()));
        std::iota(m_textIndexes.begin(), m_textIndexes.end(), 0);
    }
}

bool ContextSearch::findMore(std::vector<WordContext> &out, std::int64_t bytes)
{
    while (!done() && bytes > 0) {
        const int index = m_textIndexes[m_next];
        const std::span<const char> text = m_texts.bytes(index);
        const std::int64_t from = m_cursor.at;
        m_finder.find(text, index, m_cursor, out, bytes);
        // The budget is charged for the bytes the cursor moved, and at least 1, so a call that
        // moves it nowhere still brings the loop nearer its end. With 1 << 20 bytes and a move of
        // 300000, 748576 remain.
        bytes -= std::max<std::int64_t>(1, m_cursor.at - from);
        // A fresh cursor makes the next text start from its first byte.
        if (m_cursor.done(text)) {
            ++m_next;
            m_cursor = ContextCursor{};
        }
    }
    return !done();
}

std::vector<WordContext> ContextSearch::findAll()
{
    std::vector<WordContext> out;
    // Each call spends the default budget, until every text has been searched.
    while (findMore(out)) {
    }
    return out;
}

namespace {

struct SortKey
{
    std::string cleaned;
    QString asItStands;
};

bool isWhiteByte(char c)
{
    // Only these bytes part pieces; every other byte, UTF-8 continuation bytes included, belongs
    // to a piece.
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\v' || c == '\0';
}

// The n-th word (n from 0) beside the occurrence, outwards from it: the pieces of the text
// between white space that hold a word as the mode cleans one, punctuation skipped; far
// away, or at the text's end, none.
SortKey wordBeside(std::span<const char> text, const WordContext &context, bool left, int n, const WordCleaner &clean)
{
    // A long stretch of pieces holding no word gives up after 64 pieces and yields the empty key.
    constexpr int MostPieces = 64;
    const auto size = std::int64_t(text.size());
    // Leftwards the search starts at the occurrence's first byte, rightwards at the byte just
    // after it.
    std::int64_t p = left ? context.begin : context.begin + context.length;
    for (int piece = 0, words = 0; piece < MostPieces; ++piece) {
        std::int64_t from = p;
        std::int64_t to = p;
        if (left) {
            while (to > 0 && isWhiteByte(text[std::size_t(to - 1)]))
                --to;
            from = to;
            while (from > 0 && !isWhiteByte(text[std::size_t(from - 1)]))
                --from;
            p = from;
        } else {
            while (from < size && isWhiteByte(text[std::size_t(from)]))
                ++from;
            to = from;
            while (to < size && !isWhiteByte(text[std::size_t(to)]))
                ++to;
            p = to;
        }
        // Nothing but white space was left before the text's start or after its end.
        if (from == to)
            break;
        const QString asItStands = QString::fromUtf8(text.data() + from, qsizetype(to - from));
        std::string cleaned = clean(asItStands);
        // Punctuation alone cleans to nothing and is not counted as a word.
        if (cleaned.empty())
            continue;
        // Only pieces that hold a word count, so n = 1 skips one word and returns the second.
        if (words++ == n)
            return {std::move(cleaned), asItStands};
    }
    // The empty key compares below every other, so contexts with no such word sort first.
    return {};
}

} // namespace

void SortContexts(std::vector<WordContext> &contexts, const RunTexts &texts, ContextOrder order,
                  const std::function<void()> &yield)
{
    const auto inListOrder = [](const WordContext &a, const WordContext &b) {
        return a.text != b.text ? a.text < b.text : a.begin < b.begin;
    };
    // This order is what the stable sort below keeps among contexts with equal keys.
    std::stable_sort(contexts.begin(), contexts.end(), inListOrder);
    if (order == ContextOrder::ListOrder)
        return;
    const bool left = order == ContextOrder::FirstLeft || order == ContextOrder::SecondLeft;
    const int n = order == ContextOrder::SecondLeft || order == ContextOrder::SecondRight ? 1 : 0;
    const WordCleaner clean = CleanerFor(texts.options());
    std::vector<SortKey> keys(contexts.size());
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        keys[i] = wordBeside(texts.bytes(contexts[i].text), contexts[i], left, n, clean);
        // Called after every 4096 keys, at i = 4095, 8191 and so on.
        if (yield && i % 4096 == 4095)
            yield();
    }
    std::vector<std::size_t> positions(contexts.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Indexes are sorted, not the contexts, so each still reaches its key by position.
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        const SortKey &x = keys[a];
        const SortKey &y = keys[b];
        if (x.cleaned != y.cleaned)
            return x.cleaned < y.cleaned;
        return x.asItStands < y.asItStands;
    });
    std::vector<WordContext> sorted;
    sorted.reserve(contexts.size());
    for (const std::size_t p : positions)
        sorted.push_back(contexts[p]);
    contexts = std::move(sorted);
}
