/*
 * Decides which tallied words stay. A word is dropped when it has fewer code points than the
 * minimum or is a stop word. The stop words come from built-in language lists and stop list files,
 * cleaned as the counting mode cleans its words. BuildWordFilter stops at the first bad choice or
 * list, and admit keeps count of what it drops.
 */
#include "WordFilter.h"

#include "counting/StopList.h"
#include "counting/StopWordLanguages.h"

#include <algorithm>

// A minimum below 1 is raised to 1, which turns the length check off.
WordFilter::WordFilter(std::vector<std::string> stopWords, int minLength)
    : m_stopWords(std::move(stopWords))
    , m_minLength(std::size_t(std::max(minLength, 1)))
{
    // Sorted and without duplicates, so that keeps can use binary_search.
    std::sort(m_stopWords.begin(), m_stopWords.end());
    m_stopWords.erase(std::unique(m_stopWords.begin(), m_stopWords.end()), m_stopWords.end());
}

bool WordFilter::keeps(std::string_view word) const
{
    // Most words are long enough, and counting a word's code points is cheaper than a search.
    if (m_minLength > 1 && (word.size() < m_minLength || CodePointCount(word) < m_minLength))
        return false;
    // std::less<> compares the string_view with the stored strings directly.
    return !std::binary_search(m_stopWords.begin(), m_stopWords.end(), word, std::less<>());
}

bool WordFilter::admit(std::string_view word, std::uint64_t count)
{
    if (keeps(word))
        return true;
    ++m_leftOut.words;
    m_leftOut.occurrences += count;
    return false;
}

BuiltWordFilter BuildWordFilter(const WordFilterChoice &choice, const WordCleaner &clean)
{
    BuiltWordFilter built;
    if (choice.minLength < 1 || choice.minLength > WordFilterChoice::MaxLength) {
        built.error = QStringLiteral("the minimum length %1 is not a whole number from 1 to %2")
                          .arg(choice.minLength)
                          .arg(WordFilterChoice::MaxLength);
        return built;
    }
    std::vector<std::string> words;
    // Records a failed list's error and reports whether to go on.
    const auto take = [&](const StopListWords &list) {
        if (!list.ok())
            built.error = list.error;
        words.insert(words.end(), list.words.begin(), list.words.end());
        return list.ok();
    };
    if (!choice.languages.isEmpty()) {
        const QStringList known = StopWordLanguages::Known();
        for (const QString &language : choice.languages) {
            // Matched lower-cased, but the error message shows the name as given.
            const QString code = language.toLower();
            if (!known.contains(code)) {
                built.error =
                    QLatin1String("no built-in stop list for the language \"") + language + QLatin1String("\"; ")
                    + (known.isEmpty() ? QStringLiteral("none are installed")
                                       : QLatin1String("the known ones are ") + known.join(QLatin1String(", ")));
                return built;
            }
            if (!take(ReadStopList(StopWordLanguages::ListPath(code), clean)))
                return built;
        }
    }
    for (const QString &path : choice.stopListFiles) {
        if (!take(ReadStopList(path, clean)))
            return built;
    }
    // Reached only when every list was read without error.
    built.filter = WordFilter(std::move(words), choice.minLength);
    return built;
}

BuiltWordFilter BuildWordFilter(const WordFilterChoice &choice, const CountOptions &options)
{
    return BuildWordFilter(choice, CleanerFor(options));
}

QString LeftOutText(const LeftOutWords &leftOut)
{
    // Singular only for exactly one: "1 distinct word, 2 occurrences".
    return QStringLiteral("the filters left out %1 distinct word%2, %3 occurrence%4")
        .arg(leftOut.words)
        .arg(leftOut.words == 1 ? "" : "s")
        .arg(leftOut.occurrences)
        .arg(leftOut.occurrences == 1 ? "" : "s");
}
