/*
 * Escapes text fields for tab-separated, line-based partial records and reverses the escaping,
 * writes the options line, and sums counted totals.
 */
#include "PartialFormat.h"

// Works on UTF-8 bytes, and only backslash, tab, LF and CR change. These bytes never occur inside
// a multibyte sequence, so "a<TAB>b" becomes a, backslash, t, b.
QByteArray PartialFormat::Escape(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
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
        // A backslash at the very end, or one followed by anything but the four escape letters,
        // makes the whole field invalid.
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
    return QString::fromUtf8(out);
}

QByteArray PartialOptions::text() const
{
    // With per-file on and the others off this gives per-file=1, TAB, match-case=0, TAB, text=0.
    return QByteArray("per-file=") + (perFile ? '1' : '0') + "\tmatch-case=" + (matchCase ? '1' : '0')
        + "\ttext=" + (textInput ? '1' : '0');
}

CountedTotals &CountedTotals::operator+=(const CountedTotals &other)
{
    words += other.words;
    lines += other.lines;
    charactersWithSpaces += other.charactersWithSpaces;
    charactersWithoutSpaces += other.charactersWithoutSpaces;
    return *this;
}
