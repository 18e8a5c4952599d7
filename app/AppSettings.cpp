/*
 * Reads and writes the program's settings as text under the "Tallivorn/" prefix of a QSettings
 * store. Each value is parsed strictly, and a key falls back to its own default when the stored
 * text is malformed or out of range. Every setter goes through write, which syncs the store at
 * once.
 */
#include "AppSettings.h"

#include <QSettings>

#include <optional>

namespace {

const QString Section = QStringLiteral("Tallivorn/");

// Decimal text: a sign at most and ASCII digits, with blanks around them. QString::toInt alone
// would take "6" out of "6\0abc", stopping at the NUL byte.
std::optional<int> readInteger(const QString &text)
{
    const QString word = text.trimmed();
    // At most one leading sign is skipped, and digits are checked from there on.
    const qsizetype digitsFrom = word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')) ? 1 : 0;
    // A text that is empty or only a sign, such as "" or "-", has no digits.
    if (word.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < word.size(); ++i) {
        if (word[i] < QLatin1Char('0') || word[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    // toInt can still fail on overflow: "99999999999" passes the digit check but does not fit an
    // int, so it gives nullopt.
    bool ok = false;
    const int value = word.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int readInteger(const QString &text, int lowest, int highest, int fallback)
{
    const auto value = readInteger(text);
    // Out of range counts as unreadable: with lowest 0 and highest 2, a stored "3" gives the
    // fallback.
    return value && *value >= lowest && *value <= highest ? *value : fallback;
}

// "True" and "False" in any case, or a number where only 0 is false.
bool readBoolean(const QString &text, bool fallback)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers go through the strict parser, so "2" and "-1" read true and "0" reads false; any
    // other text gives the fallback.
    if (const auto number = readInteger(word))
        return *number != 0;
    return fallback;
}

} // namespace

AppSettings::AppSettings(QSettings &store)
    : m_store(store)
{
}

QString AppSettings::booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString AppSettings::read(const QString &key) const
{
    return m_store.value(Section + key).toString();
}

void AppSettings::write(const QString &key, const QString &text)
{
    m_store.setValue(Section + key, text);
    // Synced after each single write rather than left for QSettings to flush later.
    m_store.sync();
}

int AppSettings::check1() const
{
    // Accepts 0 to 2; anything else reads as 0, unchecked.
    return readInteger(read(QStringLiteral("Check1")), 0, 2, 0);
}

void AppSettings::setCheck1(int value)
{
    write(QStringLiteral("Check1"), QString::number(value));
}

bool AppSettings::option1() const
{
    // Default on, while Option2 defaults to off, matching the fresh window's selected "one count"
    // button.
    return readBoolean(read(QStringLiteral("Option1")), true);
}

bool AppSettings::option2() const
{
    return readBoolean(read(QStringLiteral("Option2")), false);
}

void AppSettings::setOptions(bool option1, bool option2)
{
    write(QStringLiteral("Option1"), booleanText(option1));
    write(QStringLiteral("Option2"), booleanText(option2));
}

int AppSettings::tabIndex() const
{
    return readInteger(read(QStringLiteral("TabControl1")), 0, 1, 0);
}

void AppSettings::setTabIndex(int index)
{
    write(QStringLiteral("TabControl1"), QString::number(index));
}

int AppSettings::showAgain() const
{
    // Takes any integer, with no range; unreadable text gives 0, so the splash shows.
    const auto value = readInteger(read(QStringLiteral("ShowAgain")));
    return value.value_or(0);
}

void AppSettings::setShowAgain(int value)
{
    write(QStringLiteral("ShowAgain"), QString::number(value));
}

void AppSettings::setPlacement(const QString &key, int twips)
{
    write(key, QString::number(twips));
}

bool AppSettings::unicodeWords() const
{
    // Only a stored 1 (or "+1") turns it on; a 2 is out of range, falls back to 0 and reads false.
    return readInteger(read(QStringLiteral("Unicode")), 0, 1, 0) == 1;
}

void AppSettings::setUnicodeWords(bool value)
{
    write(QStringLiteral("Unicode"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList AppSettings::stopWordLanguages() const
{
    QStringList codes;
    // Empty parts are dropped, each code is trimmed, blank ones are skipped and repeats are kept
    // once, so " de, ,de,fr" gives de and fr.
    for (const QString &code : read(QStringLiteral("StopWords")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!code.trimmed().isEmpty() && !codes.contains(code.trimmed()))
            codes << code.trimmed();
    }
    return codes;
}

void AppSettings::setStopWordLanguages(const QStringList &codes)
{
    write(QStringLiteral("StopWords"), codes.join(QLatin1Char(',')));
}

QString AppSettings::stopListFile() const
{
    return read(QStringLiteral("StopList"));
}

void AppSettings::setStopListFile(const QString &path)
{
    write(QStringLiteral("StopList"), path);
}

bool AppSettings::readsWithMupdf() const
{
    // Any text other than exactly "mupdf", including a missing or empty value, means poppler.
    return read(QStringLiteral("Engine")) == QLatin1String("mupdf");
}

void AppSettings::setReadsWithMupdf(bool mupdf)
{
    write(QStringLiteral("Engine"), mupdf ? QStringLiteral("mupdf") : QStringLiteral("poppler"));
}

bool AppSettings::readByOcr() const
{
    return readInteger(read(QStringLiteral("Ocr")), 0, 1, 0) == 1;
}

void AppSettings::setReadByOcr(bool value)
{
    write(QStringLiteral("Ocr"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList AppSettings::ocrLanguages() const
{
    // Never chosen: English. Chosen, all may be unticked.
    if (!m_store.contains(Section + QStringLiteral("OcrLanguages")))
        return {QStringLiteral("eng")};
    // Reached only when the key exists, so an empty stored value reads as no languages at all, not
    // as English.
    const QString stored = read(QStringLiteral("OcrLanguages"));
    QStringList codes;
    for (const QString &code : stored.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (!code.trimmed().isEmpty() && !codes.contains(code.trimmed()))
            codes << code.trimmed();
    }
    return codes;
}

void AppSettings::setOcrLanguages(const QStringList &codes)
{
    write(QStringLiteral("OcrLanguages"), codes.join(QLatin1Char('+')));
}

int AppSettings::minimumLength() const
{
    // The range is 1 to 1000 with fallback 1, so a stored "0" keeps every word.
    return readInteger(read(QStringLiteral("MinLength")), 1, 1000, 1);
}

void AppSettings::setMinimumLength(int length)
{
    write(QStringLiteral("MinLength"), QString::number(length));
}
