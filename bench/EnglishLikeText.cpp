/*
 * Generates English-like words and lines for the benchmarks from a seeded Mersenne Twister. The
 * vocabulary is the fixed common words followed by made-up syllable words, up to 200,000 entries,
 * drawn with weight 1/rank. nextWord adds capitals at sentence starts, punctuation and occasional
 * numbers. nextLine packs those words up to a width and carries the word that overflows into the
 * next line. The same seed gives the same sequence.
 */
#include "EnglishLikeText.h"

#include <algorithm>

namespace {

const char *const CommonWords[] = {
    "the",    "of",    "and",  "to",    "a",      "in",    "is",   "it",     "you",        "that",  "he",   "was",
    "for",    "on",    "are",  "with",  "as",     "I",     "his",  "they",   "be",         "at",    "one",  "have",
    "this",   "from",  "or",   "had",   "by",     "word",  "but",  "what",   "some",       "we",    "can",  "out",
    "other",  "were",  "all",  "there", "when",   "up",    "use",  "your",   "how",        "said",  "an",   "each",
    "she",    "which", "do",   "their", "time",   "if",    "will", "way",    "about",      "many",  "then", "them",
    "would",  "write", "like", "so",    "these",  "her",   "long", "make",   "thing",      "see",   "him",  "two",
    "has",    "look",  "more", "day",   "could",  "go",    "come", "did",    "number",     "sound", "no",   "most",
    "people", "my",    "over", "know",  "water",  "than",  "call", "first",  "who",        "may",   "down", "side",
    "been",   "now",   "find", "don't", "e-mail", "naïve", "café", "Zürich", "московский", "日本語"};

const char *const Syllables[] = {"ba",  "ter", "con", "di",  "ex", "pro", "ment", "tion", "al",
                                 "ing", "re",  "un",  "per", "ly", "sta", "qui",  "vo",   "ran"};

} // namespace

EnglishLikeText::EnglishLikeText(unsigned long long seed)
    : m_random(seed)
    , m_vocabulary(std::begin(CommonWords), std::end(CommonWords))
{
    // Made-up words have one to four syllables and may repeat; they take the ranks after the
    // common words, so each is rare.
    std::uniform_int_distribution<int> count(1, 4), pick(0, std::size(Syllables) - 1);
    while (m_vocabulary.size() < 200000) {
        std::string word;
        for (int i = count(m_random); i > 0; --i)
            word += Syllables[pick(m_random)];
        m_vocabulary.push_back(word);
    }
    // Zipf with exponent 1: rank r is drawn with weight 1/r.
    double sum = 0;
    // The running sums of 1/rank, searched by nextWord with a uniform draw below the total.
    for (std::size_t r = 0; r < m_vocabulary.size(); ++r)
        m_cumulative.push_back(sum += 1.0 / double(r + 1));
}

std::string EnglishLikeText::nextWord()
{
    std::uniform_real_distribution<double> unit(0, m_cumulative.back());
    const auto rank =
        std::size_t(std::lower_bound(m_cumulative.begin(), m_cumulative.end(), unit(m_random)) - m_cumulative.begin());
    std::string word = m_vocabulary[std::min(rank, m_vocabulary.size() - 1)];
    // Only ASCII lower-case starts are capitalised, since subtracting 32 maps 'a'..'z' to
    // 'A'..'Z'; "московский" stays as it is.
    if (m_sentenceStart && word[0] >= 'a' && word[0] <= 'z')
        word[0] = char(word[0] - 32);
    m_sentenceStart = false;
    // Rolls 0 to 7 end a sentence (8%), so the next word is capitalised. Rolls 8 to 13 add a
    // comma. Roll 14 replaces the word with a number from 0 to 1999.
    const int roll = int(m_random() % 100);
    if (roll < 8) {
        word += '.';
        m_sentenceStart = true;
    } else if (roll < 14) {
        word += ',';
    } else if (roll < 15) {
        word = std::to_string(m_random() % 2000);
    }
    return word;
}

std::string EnglishLikeText::nextLine(std::size_t width)
{
    // The line begins with the word the previous line could not hold.
    std::string line = std::move(m_carry);
    m_carry.clear();
    while (true) {
        std::string word = nextWord();
        // Width counts bytes. With a 68-byte line, width 72 and "sound", 68+1+5 = 74 > 72, so
        // "sound" opens the next line. A word on an empty line is always taken, so an overlong
        // word gets a line of its own.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            m_carry = std::move(word);
            return line;
        }
        if (!line.empty())
            line += ' ';
        line += word;
    }
}
