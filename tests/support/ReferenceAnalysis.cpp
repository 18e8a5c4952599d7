/*
 * Computes reference results to compare against: it decodes bytes, counts characters, lines and
 * ASCII-letter words, and splits text into form-feed pages, sorting out blank and unreadable ones.
 * ReferenceDecode feeds both ReferenceAnalyse and ReferencePages.
 */
#include "ReferenceAnalysis.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Everything but A-Z and a-z is dropped, so "don't" becomes "dont" and "é" disappears.
QString keepLetters(const QString &token)
{
    QString kept;
    for (QChar c : token) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            kept += c;
    }
    return kept;
}

} // namespace

QString ReferenceDecode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const auto first = static_cast<unsigned char>(bytes[0]);
    // Either first byte means UTF-16, which is always read little-endian, and the mark itself is
    // decoded as the first character.
    if (first == 0xFF || first == 0xFE) {
        QString text;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text +=
                QChar(char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        if (bytes.size() % 2)
            text += QChar::ReplacementCharacter;
        return text;
    }
    // ConvertInitialBom keeps a UTF-8 mark in the text as U+FEFF instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

ReferenceResult ReferenceAnalyse(const QByteArray &bytes, bool ignoreCase)
{
    // The added space counts too: "ab" gives 3 characters with spaces and 2 without.
    const QString text = ReferenceDecode(bytes) + QLatin1Char(' ');
    ReferenceResult result;
    QString withoutBreaks = text;
    withoutBreaks.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    result.totals.charactersWithSpaces = withoutBreaks.size();
    // Only ' ' counts as a space, so tabs stay in both counts.
    result.totals.charactersWithoutSpaces = withoutBreaks.size() - withoutBreaks.count(QLatin1Char(' '));
    const QStringList lines = text.split(QLatin1Char('\r'));
    // The line count is the number of '\r' characters: "a\rb" plus the space splits into two
    // parts, which gives 1.
    result.totals.lines = lines.size() - 1;

    std::map<std::string, std::uint64_t> tally;
    for (const QString &line : lines) {
        // Tabs and '\n' are not separators; they stay inside the token until keepLetters drops
        // them, so "a\tb" counts as the one word "ab".
        for (const QString &token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString word = keepLetters(token);
            if (ignoreCase)
                word = word.toLower();
            if (!word.isEmpty())
                ++tally[word.toStdString()];
        }
    }
    for (const auto &[word, count] : tally)
        result.rows.push_back(WordCount{word, count});
    // The map orders the words by their bytes, and the stable sort by ascending count keeps that
    // order among ties, so "b a b" gives a 1, then b 2.
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [](const WordCount &a, const WordCount &b) { return a.count < b.count; });
    return result;
}

TextPages ReferencePages(const QByteArray &bytes)
{
    QStringList parts = ReferenceDecode(bytes).split(QLatin1Char('\f'));
    // A trailing form feed adds no page, and empty input gives 0 pages.
    if (parts.last().isEmpty())
        parts.removeLast();
    TextPages pages;
    pages.count = parts.size();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        qsizetype text = 0, unreadable = 0;
        for (QChar c : parts[i]) {
            const char16_t u = c.unicode();
            if (u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\r')
                continue;
            ++text;
            if (u == 0xFFFD || (u >= 0xE000 && u <= 0xF8FF))
                ++unreadable;
        }
        // Page numbers start at 1. Unreadable needs more than half: 3 unreadable of 5 counts (5 /
        // 2 is 2), while 2 of 4 does not.
        if (text == 0)
            AddPage(pages.withoutText, int(i + 1));
        else if (unreadable > text / 2)
            AddPage(pages.unreadable, int(i + 1));
    }
    return pages;
}
