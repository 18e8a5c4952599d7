// The converter's --serve input: any bytes are split into commands as the converter reads
// them, each command is read as its arguments, and the answer goes back the way the program
// reads it. Properties: a command read is exactly the bytes it was carried in; a command that
// reads as valid reads the same again from its plain spelling; a bad-usage message is one
// line and arrives unchanged at the program.

#include "FuzzCheck.h"
#include "converter/ExitStatus.h"
#include "converter/ServeProtocol.h"

#include <cstdio>
#include <string>

namespace {

// The command spelled out with every option it holds, the paths after "--".
std::vector<std::string> spelledOut(const ConverterCommand &command)
{
    std::vector<std::string> arguments;
    if (command.havePassword)
        arguments.insert(arguments.end(), {"-opw", command.password});
    if (command.pageCountOnly)
        arguments.push_back("--page-count");
    if (command.firstPage != 1)
        arguments.insert(arguments.end(), {"-f", std::to_string(command.firstPage)});
    if (command.lastPage != ConverterCommand().lastPage)
        arguments.insert(arguments.end(), {"-l", std::to_string(command.lastPage)});
    if (!command.ocrLanguages.empty())
        arguments.insert(arguments.end(), {"-ocr", command.ocrLanguages});
    arguments.insert(arguments.end(), {"--", command.pdfPath});
    if (!command.pageCountOnly)
        arguments.push_back(command.textPath);
    return arguments;
}

std::vector<std::vector<std::string>> readAll(const std::string &bytes, std::vector<long> *ends = nullptr)
{
    std::vector<std::vector<std::string>> commands;
    std::FILE *in = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
    FUZZ_CHECK(in);
    std::vector<std::string> arguments;
    while (ReadCommand(in, arguments)) {
        commands.push_back(arguments);
        if (ends)
            ends->push_back(std::ftell(in));
    }
    std::fclose(in);
    return commands;
}

void checkAnswerArrives(const CommandOutcome &outcome, const std::string &expectedText)
{
    const std::string line = AnswerLine(outcome);
    FUZZ_CHECK(!line.empty() && line.back() == '\n');
    FUZZ_CHECK(line.find('\n') == line.size() - 1);
    const std::optional<CommandAnswer> answer = ParseAnswerLine(std::string_view(line).substr(0, line.size() - 1));
    FUZZ_CHECK(answer && answer->status == outcome.status && answer->text == expectedText);
}

void checkCommand(const std::vector<std::string> &arguments)
{
    const auto parsed = ParseCommand(arguments);
    if (const auto *failure = std::get_if<CommandOutcome>(&parsed)) {
        FUZZ_CHECK(failure->status == ConverterExit::BadUsage);
        FUZZ_CHECK(failure->message.starts_with("pdftotext: "));
        for (const char c : failure->message)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        checkAnswerArrives(*failure, failure->message);
        return;
    }
    const ConverterCommand &command = std::get<ConverterCommand>(parsed);
    FUZZ_CHECK(!command.pdfPath.empty());
    FUZZ_CHECK(command.pageCountOnly == command.textPath.empty());
    FUZZ_CHECK(command.firstPage >= 1 && command.lastPage >= 1);
    FUZZ_CHECK(command.havePassword || command.password.empty());

    const std::vector<std::string> spelled = spelledOut(command);
    const auto again = ParseCommand(spelled);
    FUZZ_CHECK(std::holds_alternative<ConverterCommand>(again) && std::get<ConverterCommand>(again) == command);
    // The program writes the spelled-out command to a converter, which reads it back whole
    // (a password may be empty, and an empty argument cannot be carried).
    const std::string carried = EncodeCommand(spelled);
    if (!carried.empty()) {
        const auto commands = readAll(carried);
        FUZZ_CHECK(commands.size() == 1 && commands[0] == spelled);
    }
    checkAnswerArrives(CommandOutcome{0, {}, "12\n"}, "12");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<long> ends;
    const auto commands = readAll(bytes, &ends);
    long start = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Each command is carried in exactly the bytes it was read from.
        FUZZ_CHECK(EncodeCommand(commands[i]) == bytes.substr(std::size_t(start), std::size_t(ends[i] - start)));
        start = ends[i];
        checkCommand(commands[i]);
    }
    // Any line the program reads from a converter either is an answer that reads the same
    // when written again, or is refused.
    std::size_t lineStart = 0;
    for (std::size_t end; (end = bytes.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
        const std::string_view line = std::string_view(bytes).substr(lineStart, end - lineStart);
        // The notes of a conversion and a progress line read the same when written again.
        if (const std::optional<ConversionNotes> notes = ParseConversionNotes(line))
            FUZZ_CHECK(ConversionNotesText(*notes, notes->pages >= 0) == line);
        if (const std::optional<int> pages = ParseProgressLine(line))
            FUZZ_CHECK(ProgressLine(*pages) == std::string(line) + '\n');
        if (const std::optional<CommandAnswer> answer = ParseAnswerLine(line)) {
            FUZZ_CHECK(answer->status >= 0);
            const std::string written = AnswerLine(CommandOutcome{answer->status, answer->text, answer->text});
            FUZZ_CHECK(ParseAnswerLine(std::string_view(written).substr(0, written.size() - 1)) == answer);
        }
    }
    return 0;
}
