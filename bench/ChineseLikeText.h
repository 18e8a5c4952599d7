#pragma once

#include <random>
#include <string>

// Chinese prose as the converter writes it: common words drawn with a Zipf-like
// distribution and joined without spaces, with a comma or a full stop now and then.
class ChineseLikeText
{
public:
    explicit ChineseLikeText(unsigned long long seed = 42);

    // A line of about `width` characters, without its line end.
    std::string nextLine(std::size_t width = 36);

private:
    std::mt19937_64 m_random;
};
