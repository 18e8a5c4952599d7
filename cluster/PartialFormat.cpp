/*
 * Reads and writes the fields of partial records: it splits a record at its TABs, parses strict
 * decimals, words and totals, and converts text fields, page lists, page problems and the options
 * into bytes and back. The writers and parsers come in pairs (Escape and Unescape, PageListField
 * and ParsePageListField, PageProblemsField and ParsePageProblemsField), and each parser takes
 * only the shapes its writer produces, answering false or nothing otherwise. The functions keep no
 * state between calls.
 */
#include "PartialFormat.h"

#include "base/LocalPath.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

template <typename Number>
bool ParseDecimal(QByteArrayView field, Number &value)
{
    // "0" passes, but "07" and an empty field fail here; a leading '-' reaches from_chars for the
    // signed types, and the value >= 0 test below refuses the negative result.
    if (field.isEmpty() || (field.size() > 1 && field.front() == '0'))
        return false;
    const char *end = field.data() + field.size();
    // from_chars reports result_out_of_range for a number too big for Number, and ptr short of end
    // when a non-digit follows the digits, so both refuse the field.
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && ptr == end && value >= 0;
}

} // namespace

std::size_t PartialFormat::SplitFields(QByteArrayView line, std::span<QByteArrayView> fields)
{
    std::size_t count = 0;
    const char *p = line.data();
    const char *end = p + line.size();
    while (true) {
        // The TAB is searched before the room test, so when `fields` is full and one more field
        // remains, the next pass answers size + 1. Example: "w\tcat\t3" into two fields fills "w"
        // and "cat", then returns 3.
        const char *tab = static_cast<const char *>(std::memchr(p, '\t', std::size_t(end - p)));
        if (count == fields.size())
            return fields.size() + 1;
        // A line without a TAB is one field, an empty line one empty field, and a trailing TAB
        // adds an empty last field.
        fields[count++] = QByteArrayView(p, (tab ? tab : end) - p);
        if (!tab)
            return count;
        p = tab + 1;
    }
}

bool PartialFormat::ParseNumber(QByteArrayView field, int &value)
{
    return ParseDecimal(field, value);
}

bool PartialFormat::ParseNumber(QByteArrayView field, std::int64_t &value)
{
    return ParseDecimal(field, value);
}

bool PartialFormat::ParseNumber(QByteArrayView field, std::uint64_t &value)
{
    return ParseDecimal(field, value);
}

bool PartialFormat::IsWord(QByteArrayView field, bool unicode)
{
    if (field.isEmpty())
        return false;
    // With --unicode a word may hold any valid UTF-8, but not TAB, LF or CR, which would break
    // SplitFields or the line reading.
    if (unicode)
        return field.isValidUtf8()
               && std::none_of(field.begin(), field.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
    return std::all_of(field.begin(), field.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool PartialFormat::ParseTotals(const QByteArrayView *fields, Totals &totals)
{
    // The fields are taken in record order (words, lines, then characters with and without
    // spaces), and parsing stops at the first bad one, so the fields before it may already be in
    // `totals`.
    return ParseNumber(fields[0], totals.words) && ParseNumber(fields[1], totals.lines)
           && ParseNumber(fields[2], totals.charactersWithSpaces)
           && ParseNumber(fields[3], totals.charactersWithoutSpaces);
}

QByteArray PartialFormat::Escape(const QString &text)
{
    // A file name in the text keeps its bytes, even those that are no UTF-8.
    const QByteArray utf8 = LocalBytesFromPath(text);
    QByteArray out;
    out.reserve(utf8.size());
    // Each byte is handled alone, so a path "x<TAB>y" becomes the four bytes x, \, t, y, and its
    // record still splits at the right TABs.
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> PartialFormat::Unescape(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last byte, or before any letter but \, t, n or r, makes the field
        // malformed.
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    // The bytes go back through PathFromLocalBytes, the inverse of LocalBytesFromPath in Escape.
    return PathFromLocalBytes(out);
}

QByteArray PartialFormat::PageListField(const PageList &pages)
{
    if (pages.empty())
        return QByteArrayLiteral("-");
    QByteArray field;
    for (const PageRange &range : pages) {
        if (!field.isEmpty())
            field += ',';
        field += QByteArray::number(range.first);
        // A one-page range is written as its number alone: ranges 3..7 and 12..12 give "3-7,12".
        if (range.last != range.first)
            field += '-' + QByteArray::number(range.last);
    }
    return field;
}

std::optional<PageList> PartialFormat::ParsePageListField(QByteArrayView field, std::int64_t pageCount)
{
    PageList pages;
    if (field == "-")
        return pages;
    // A page number as the writer writes it: digits only, no leading zero, from 1.
    const auto page = [](QByteArrayView digits, int &value) {
        const char *end = digits.data() + digits.size();
        return !digits.isEmpty() && digits.front() != '0' && std::from_chars(digits.data(), end, value).ptr == end;
    };
    std::int64_t after = 0; // the page after the last range, which may not start the next one
    // The loop runs while `from` is at most the size, so an empty field, or one ending in a comma,
    // yields an empty piece that `page` refuses.
    for (qsizetype from = 0; from <= field.size();) {
        qsizetype comma = field.indexOf(',', from);
        if (comma < 0)
            comma = field.size();
        const QByteArrayView text = field.sliced(from, comma - from);
        from = comma + 1;
        const qsizetype dash = text.indexOf('-');
        PageRange r;
        if (!page(dash < 0 ? text : text.first(dash), r.first))
            return std::nullopt;
        r.last = r.first;
        // A range must name two different pages in rising order: "5-5" and "7-3" are refused.
        if (dash >= 0 && (!page(text.sliced(dash + 1), r.last) || r.last <= r.first))
            return std::nullopt;
        // Example: "3-7,12" for 20 pages sets `after` to 8, and 12 > 8 passes; "3-7,8" fails
        // because adjacent ranges must be written as one, and "3-21" fails for 20 pages.
        if (r.first <= after || r.last > pageCount)
            return std::nullopt;
        after = std::int64_t(r.last) + 1;
        pages.push_back(r);
    }
    if (pages.empty())
        return std::nullopt;
    return pages;
}

QByteArray PartialFormat::OptionsField(const CountOptions &options)
{
    // Without --unicode the field is written as before it existed, so such partials stay the
    // same bytes and older versions read them.
    return QByteArray("per-file=") + (options.perFile() ? '1' : '0') + "\tmatch-case="
           + (options.ignoreCase ? '0' : '1') + "\ttext=" + (options.input == InputKind::Text ? '1' : '0')
           + (options.unicodeWords ? "\tunicode=1" : "") + (options.engine == TextEngine::Mupdf ? "\tengine=mupdf" : "")
           + (options.readsByOcr() ? "\tocr=" + options.ocrLanguages.toLatin1() : QByteArray());
}

// Example: "eng+deu" passes; "", "eng+", "+eng" and "eng++deu" fail, since each '+' must end a
// non-empty name and the last name must not be empty.
bool PartialFormat::IsOcrLanguages(QByteArrayView field)
{
    bool empty = true; // the language being read so far
    for (const char c : field) {
        if (c == '+') {
            if (empty)
                return false;
            empty = true;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            empty = false;
        } else {
            return false;
        }
    }
    return !empty;
}

QByteArray PartialFormat::PageProblemsField(const std::vector<PageProblem> &problems)
{
    QByteArray field;
    for (const PageProblem &problem : problems) {
        if (!field.isEmpty())
            field += ',';
        // Each item is "page:reason", joined by commas in the order given.
        field += QByteArray::number(problem.page) + ':' + problem.reason.toLatin1();
    }
    return field;
}

std::optional<std::vector<PageProblem>> PartialFormat::ParsePageProblemsField(QByteArrayView field,
                                                                              std::int64_t pageCount)
{
    std::vector<PageProblem> problems;
    for (qsizetype from = 0; from <= field.size();) {
        qsizetype comma = field.indexOf(',', from);
        if (comma < 0)
            comma = field.size();
        const QByteArrayView item = field.sliced(from, comma - from);
        from = comma + 1;
        const qsizetype colon = item.indexOf(':');
        int page = 0;
        // `colon <= 0` refuses an item without a colon or with nothing before it; pages must rise
        // strictly, so "12:render,9:damaged" is refused.
        if (colon <= 0 || !ParseNumber(item.first(colon), page) || page < 1 || page > pageCount
            || (!problems.empty() && page <= problems.back().page))
            return std::nullopt;
        const QByteArrayView reason = item.sliced(colon + 1);
        // A reason is lower-case letters and '-', such as "damaged" or "render".
        if (reason.isEmpty()
            || !std::all_of(reason.begin(), reason.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
            return std::nullopt;
        problems.push_back({page, QString::fromLatin1(reason)});
    }
    if (problems.empty())
        return std::nullopt;
    return problems;
}
