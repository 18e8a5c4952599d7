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
