#pragma once

#include <random>
#include <string>
#include <vector>

// Words as they come out of the converter for ordinary English prose: drawn with a
// Zipf-like distribution from a vocabulary of common words and a long tail of made-up ones,
// capitalised at sentence starts, with punctuation, numbers, and a few accented and
// non-Latin words.
class EnglishLikeText
{
public:
    explicit EnglishLikeText(unsigned long long seed = 42);

    std::string nextWord();
    // A line of about `width` characters, without its line end.
    std::string nextLine(std::size_t width = 72);

private:
    std::mt19937_64 m_random;
    std::vector<std::string> m_vocabulary;
    std::vector<double> m_cumulative;
    bool m_sentenceStart = true;
    std::string m_carry;
};
