/*
 * Writes and reads the --serve protocol: NUL-separated commands, one answer line per command, a
 * conversion's notes text, and progress lines. Each parser accepts only what its writer produces,
 * so ParseConversionNotes refuses fields out of order and ranges that overlap or touch.
 * AddPageSpan builds ascending, merged ranges in the same form. The page readers share one cursor
 * `at`, and each advances it past what it consumed.
 */
#include "ServeProtocol.h"

#include <charconv>

// A NUL after a non-empty argument ends that argument, and a NUL with nothing collected ends the
// command, so "a\0b\0\0" gives {"a", "b"} and a lone "\0" gives no arguments. Input that ends
// mid-command returns false and drops what was read.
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
        // An empty argument would be written as a lone NUL, which the reader takes as the end of
        // the command.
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
    // Trailing newlines go so the answer stays a single line.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (outcome.status == 0 && outcome.pagesConverted >= 0)
        text = "pages " + std::to_string(outcome.pagesConverted) + (text.empty() ? "" : " ") + text;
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
    // The number must reach exactly to the space, so "12x 3" is refused; a number too large for
    // int makes from_chars fail.
    const auto [stop, error] = std::from_chars(line.data(), end, answer.status);
    if (error != std::errc() || stop != end || answer.status < 0)
        return std::nullopt;
    // The text may be empty, as for the line "0 ".
    answer.text = line.substr(space + 1);
    return answer;
}

void AddPageSpan(std::vector<PageSpan> &pages, int page)
{
    // Adding 8 after the span 3-7 makes 3-8, and adding 12 then opens 12-12. Pages must arrive in
    // ascending order for the spans to stay ascending.
    if (!pages.empty() && pages.back().second + 1 == page)
        pages.back().second = page;
    else
        pages.emplace_back(page, page);
}

namespace {

void AppendSpans(std::string &text, const char *name, const std::vector<PageSpan> &pages)
{
    if (pages.empty())
        return;
    // A space separates this field from any before it. The first range follows the name after a
    // space and later ones after commas: {3,7},{12,12} gives "blank 3-7,12".
    text += text.empty() ? "" : " ";
    text += name;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        text += i ? ',' : ' ';
        text += std::to_string(pages[i].first);
        if (pages[i].second != pages[i].first)
            text += '-' + std::to_string(pages[i].second);
    }
}

// A page number from 1, without sign or leading zeros; advances `at` past it.
std::optional<int> ReadPage(std::string_view text, std::size_t &at)
{
    // Requiring a first digit of 1-9 refuses 0, signs and leading zeros before from_chars takes
    // the rest of the digits.
    if (at >= text.size() || text[at] < '1' || text[at] > '9')
        return std::nullopt;
    int page = 0;
    const auto [stop, error] = std::from_chars(text.data() + at, text.data() + text.size(), page);
    if (error != std::errc())
        return std::nullopt;
    at = std::size_t(stop - text.data());
    return page;
}

// Ascending ranges "3-7,12" up to the next space or the end.
std::optional<std::vector<PageSpan>> ReadSpans(std::string_view text, std::size_t &at)
{
    std::vector<PageSpan> pages;
    for (;;) {
        const std::optional<int> first = ReadPage(text, at);
        if (!first)
            return std::nullopt;
        std::optional<int> last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            last = ReadPage(text, at);
            // A range must rise, so "7-3" and "5-5" are refused.
            if (!last || *last <= *first)
                return std::nullopt;
        }
        // Each range must start at least two past the previous end, so "3-7,8" is refused:
        // AddPageSpan would have joined the 8.
        if (!pages.empty() && *first <= pages.back().second + 1)
            return std::nullopt;
        pages.emplace_back(*first, *last);
        // A space ends the list without being consumed; the caller's next() steps over it.
        if (at == text.size() || text[at] == ' ')
            return pages;
        if (text[at] != ',')
            return std::nullopt;
        ++at;
    }
}

// Ascending pages with the name of their failure: "9:damaged,10:render".
std::optional<std::vector<std::pair<int, std::string>>> ReadFailures(std::string_view text, std::size_t &at)
{
    std::vector<std::pair<int, std::string>> failures;
    for (;;) {
        const std::optional<int> page = ReadPage(text, at);
        // Each entry needs a page, then a colon, with pages strictly rising, so
        // "10:render,9:empty" is refused.
        if (!page || at == text.size() || text[at] != ':' || (!failures.empty() && *page <= failures.back().first))
            return std::nullopt;
        const std::size_t start = ++at;
        // A failure's name is one or more lowercase letters or hyphens.
        while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') || text[at] == '-'))
            ++at;
        if (at == start)
            return std::nullopt;
        failures.emplace_back(*page, std::string(text.substr(start, at - start)));
        if (at == text.size() || text[at] == ' ')
            return failures;
        if (text[at] != ',')
            return std::nullopt;
        ++at;
    }
}

} // namespace

std::string ConversionNotesText(const ConversionNotes &notes, bool withPages)
{
    std::string text;
    // The count is written only when asked for and known (not -1); zero pages give "pages 0".
    if (withPages && notes.pages >= 0)
        text = "pages " + std::to_string(notes.pages);
    AppendSpans(text, "blank", notes.blank);
    AppendSpans(text, "ocr", notes.ocr);
    if (!notes.ocrFailed.empty()) {
        text += text.empty() ? "ocr-failed" : " ocr-failed";
        for (std::size_t i = 0; i < notes.ocrFailed.size(); ++i) {
            text += i ? ',' : ' ';
            text += std::to_string(notes.ocrFailed[i].first);
            text += ':';
            text += notes.ocrFailed[i].second;
        }
    }
    return text;
}

std::optional<ConversionNotes> ParseConversionNotes(std::string_view text)
{
    ConversionNotes notes;
    std::size_t at = 0;
    // A name matches only when a space follows it. So "ocr" does not match the start of
    // "ocr-failed 9:render", and a field name with nothing after it is refused.
    const auto field = [&](std::string_view name) {
        if (text.substr(at).starts_with(name) && text.size() > at + name.size() && text[at + name.size()] == ' ') {
            at += name.size() + 1;
            return true;
        }
        return false;
    };
    // Returns true at the end of the text; otherwise it steps over the one separating space, and
    // the next field must match from there.
    const auto next = [&] {
        if (at == text.size())
            return true;
        ++at; // the space before the next field
        return false;
    };
    if (field("pages")) {
        const std::size_t start = at;
        // A zero count is read here because ReadPage accepts only 1 and up. "pages 05" is refused
        // because the 5 after the zero is no space.
        const bool zero = at < text.size() && text[at] == '0';
        const std::optional<int> pages = zero ? std::optional<int>(0) : ReadPage(text, at);
        at += zero ? 1 : 0;
        if (!pages || at == start || (at < text.size() && text[at] != ' '))
            return std::nullopt;
        notes.pages = *pages;
        if (next())
            return notes;
    }
    // blank is tried before ocr. In "ocr 1 blank 2", blank no longer matches once ocr has been
    // read, so text is left over and is refused below.
    for (const auto &[name, spans] : {std::pair{"blank", &notes.blank}, std::pair{"ocr", &notes.ocr}}) {
        if (!field(name))
            continue;
        auto read = ReadSpans(text, at);
        if (!read)
            return std::nullopt;
        *spans = std::move(*read);
        if (next())
            return notes;
    }
    if (field("ocr-failed")) {
        auto failures = ReadFailures(text, at);
        if (!failures)
            return std::nullopt;
        notes.ocrFailed = std::move(*failures);
        if (next())
            return notes;
    }
    // Reached when text remains that no field took, such as a trailing space; only an empty text
    // is valid here, with every field at its default.
    if (at == 0 && text.empty())
        return notes;
    return std::nullopt;
}

std::string ProgressLine(int pagesDone)
{
    return "progress " + std::to_string(pagesDone) + '\n';
}

std::optional<int> ParseProgressLine(std::string_view line)
{
    constexpr std::string_view Head = "progress ";
    if (!line.starts_with(Head))
        return std::nullopt;
    int pages = 0;
    const char *end = line.data() + line.size();
    // The number must run to the line's end, so "progress 3x" is refused; the checks below also
    // refuse "progress -3", which from_chars would read.
    const auto [stop, error] = std::from_chars(line.data() + Head.size(), end, pages);
    // Digits only, without a sign or a leading zero, as the converter writes them.
    const std::string_view digits = line.substr(Head.size());
    if (error != std::errc() || stop != end || digits.empty() || digits[0] < '0' || digits[0] > '9'
        || (digits[0] == '0' && digits.size() > 1))
        return std::nullopt;
    return pages;
}
