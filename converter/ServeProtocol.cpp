#include "ServeProtocol.h"

#include <charconv>

bool ReadCommand(std::FILE *in, std::vector<std::string> &arguments)
{
    arguments.clear();
    std::string argument;
    for (int c; (c = std::getc(in)) != EOF;) {
        if (c != '\0') {
            argument += char(c);
        } else if (argument.empty()) {
            return true;
        } else {
            arguments.push_back(std::move(argument));
            argument.clear();
        }
    }
    return false;
}

std::string EncodeCommand(const std::vector<std::string> &arguments)
{
    std::string bytes;
    for (const std::string &argument : arguments) {
        if (argument.empty() || argument.find('\0') != std::string::npos)
            return {};
        bytes += argument;
        bytes += '\0';
    }
    bytes += '\0';
    return bytes;
}

std::string AnswerLine(const CommandOutcome &outcome)
{
    std::string text = outcome.status == 0 ? outcome.output : outcome.message;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return std::to_string(outcome.status) + ' ' + text + '\n';
}

std::optional<CommandAnswer> ParseAnswerLine(std::string_view line)
{
    const std::size_t space = line.find(' ');
    // Digits only: the converter writes no sign.
    if (space == std::string_view::npos || space == 0 || line[0] < '0' || line[0] > '9')
        return std::nullopt;
    CommandAnswer answer;
    const char *end = line.data() + space;
    const auto [stop, error] = std::from_chars(line.data(), end, answer.status);
    if (error != std::errc() || stop != end || answer.status < 0)
        return std::nullopt;
    answer.text = line.substr(space + 1);
    return answer;
}

void AddBlankPage(std::vector<BlankPageRange> &pages, int page)
{
    if (!pages.empty() && pages.back().second + 1 == page)
        pages.back().second = page;
    else
        pages.emplace_back(page, page);
}

std::string BlankPagesAnswer(const std::vector<BlankPageRange> &pages)
{
    if (pages.empty())
        return {};
    std::string text = "blank ";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(pages[i].first);
        if (pages[i].second != pages[i].first)
            text += '-' + std::to_string(pages[i].second);
    }
    return text;
}

namespace {

// A page number from 1, without sign or leading zeros; advances `at` past it.
std::optional<int> ReadPage(std::string_view text, std::size_t &at)
{
    if (at >= text.size() || text[at] < '1' || text[at] > '9')
        return std::nullopt;
    int page = 0;
    const auto [stop, error] = std::from_chars(text.data() + at, text.data() + text.size(), page);
    if (error != std::errc())
        return std::nullopt;
    at = std::size_t(stop - text.data());
    return page;
}

} // namespace

std::optional<std::vector<BlankPageRange>> ParseBlankPages(std::string_view text)
{
    std::vector<BlankPageRange> pages;
    if (text.empty())
        return pages;
    constexpr std::string_view Head = "blank ";
    if (!text.starts_with(Head))
        return std::nullopt;
    for (std::size_t at = Head.size();;) {
        const std::optional<int> first = ReadPage(text, at);
        if (!first)
            return std::nullopt;
        std::optional<int> last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            last = ReadPage(text, at);
            if (!last || *last <= *first)
                return std::nullopt;
        }
        if (!pages.empty() && *first <= pages.back().second + 1)
            return std::nullopt;
        pages.emplace_back(*first, *last);
        if (at == text.size())
            return pages;
        if (text[at] != ',')
            return std::nullopt;
        ++at;
    }
}
