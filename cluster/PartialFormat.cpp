#include "PartialFormat.h"

#include "base/LocalPath.h"

#include <charconv>

QByteArray PartialFormat::Escape(const QString &text)
{
    // A file name in the text keeps its bytes, even those that are no UTF-8.
    const QByteArray utf8 = LocalBytesFromPath(text);
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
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
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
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
        return !digits.isEmpty() && digits.front() != '0'
            && std::from_chars(digits.data(), end, value).ptr == end;
    };
    std::int64_t after = 0; // the page after the last range, which may not start the next one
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
        if (dash >= 0 && (!page(text.sliced(dash + 1), r.last) || r.last <= r.first))
            return std::nullopt;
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
    return QByteArray("per-file=") + (options.perFile() ? '1' : '0') + "\tmatch-case="
        + (options.ignoreCase ? '0' : '1') + "\ttext=" + (options.input == InputKind::Text ? '1' : '0');
}
