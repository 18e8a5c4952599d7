// Writes an English-like text, or with --chinese a Chinese one, the way the converter writes
// one: lines ended by CR LF and a form feed after every 50 lines.
//   make_text [--chinese] SIZE_MB OUTPUT [SEED]
#include "ChineseLikeText.h"
#include "EnglishLikeText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    const bool chinese = argc > 1 && std::strcmp(argv[1], "--chinese") == 0;
    if (chinese) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_text [--chinese] SIZE_MB OUTPUT [SEED]\n");
        return 2;
    }
    const auto target = static_cast<long long>(std::atof(argv[1]) * 1024 * 1024);
    std::FILE *out = std::fopen(argv[2], "wb");
    if (!out)
        return 1;
    const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 42;
    EnglishLikeText english(seed);
    ChineseLikeText chineseText(seed);
    std::string buffer;
    long long written = 0;
    for (int line = 1; written + static_cast<long long>(buffer.size()) < target; ++line) {
        buffer += chinese ? chineseText.nextLine() : english.nextLine();
        buffer += "\r\n";
        if (line % 50 == 0)
            buffer += '\f';
        if (buffer.size() > (1 << 20)) {
            written += static_cast<long long>(std::fwrite(buffer.data(), 1, buffer.size(), out));
            buffer.clear();
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
