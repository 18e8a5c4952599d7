// Writes an English-like text, as the converter would: words drawn with a Zipf-like
// distribution from a vocabulary, capitalised sentence starts, punctuation, numbers, a few
// accented and non-Latin words, lines ended by CR LF and a form feed every 50 lines.
//   make_text SIZE_MB OUTPUT [SEED]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const char *const CommonWords[] = {
    "the", "of", "and", "to", "a", "in", "is", "it", "you", "that", "he", "was", "for", "on", "are",
    "with", "as", "I", "his", "they", "be", "at", "one", "have", "this", "from", "or", "had", "by",
    "word", "but", "what", "some", "we", "can", "out", "other", "were", "all", "there", "when", "up",
    "use", "your", "how", "said", "an", "each", "she", "which", "do", "their", "time", "if", "will",
    "way", "about", "many", "then", "them", "would", "write", "like", "so", "these", "her", "long",
    "make", "thing", "see", "him", "two", "has", "look", "more", "day", "could", "go", "come", "did",
    "number", "sound", "no", "most", "people", "my", "over", "know", "water", "than", "call", "first",
    "who", "may", "down", "side", "been", "now", "find", "don't", "e-mail", "naïve", "café", "Zürich",
    "московский", "日本語"};

std::string syllableWord(std::mt19937_64 &random)
{
    static const char *const syllables[] = {"ba", "ter", "con", "di", "ex", "pro", "ment", "tion", "al",
                                            "ing", "re", "un", "per", "ly", "sta", "qui", "vo", "ran"};
    std::uniform_int_distribution<int> count(1, 4), pick(0, 17);
    std::string word;
    for (int i = count(random); i > 0; --i)
        word += syllables[pick(random)];
    return word;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_text SIZE_MB OUTPUT [SEED]\n");
        return 2;
    }
    const double megabytes = std::atof(argv[1]);
    const auto target = static_cast<long long>(megabytes * 1024 * 1024);
    std::FILE *out = std::fopen(argv[2], "wb");
    if (!out)
        return 1;
    std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 42);

    // A vocabulary of common words followed by a long tail of made-up ones.
    std::vector<std::string> vocabulary(std::begin(CommonWords), std::end(CommonWords));
    while (vocabulary.size() < 200000)
        vocabulary.push_back(syllableWord(random));
    // Zipf with exponent 1: rank r is drawn with weight 1/r.
    std::vector<double> cumulative(vocabulary.size());
    double sum = 0;
    for (std::size_t r = 0; r < vocabulary.size(); ++r)
        cumulative[r] = sum += 1.0 / double(r + 1);
    std::uniform_real_distribution<double> unit(0, sum);
    std::uniform_int_distribution<int> percent(0, 99);

    std::string line, buffer;
    long long written = 0;
    int lineNumber = 0;
    bool sentenceStart = true;
    while (written < target) {
        const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), unit(random));
        std::string word = vocabulary[std::size_t(it - cumulative.begin())];
        if (sentenceStart && word[0] >= 'a' && word[0] <= 'z')
            word[0] = char(word[0] - 32);
        sentenceStart = false;
        const int roll = percent(random);
        if (roll < 8) {
            word += '.';
            sentenceStart = true;
        } else if (roll < 14) {
            word += ',';
        } else if (roll < 15) {
            word = std::to_string(roll * 37 + written % 1000);
        }
        if (!line.empty() && line.size() + word.size() > 72) {
            buffer += line;
            buffer += "\r\n";
            if (++lineNumber % 50 == 0)
                buffer += '\f';
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
        if (buffer.size() > (1 << 20)) {
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            written += static_cast<long long>(buffer.size());
            buffer.clear();
        }
    }
    buffer += line + "\r\n\f";
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    std::fclose(out);
    return 0;
}
