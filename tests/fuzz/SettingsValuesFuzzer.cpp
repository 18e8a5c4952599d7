// The values read from the settings store. Any texts under the program's keys read as their
// key's type, or as the key's default, exactly as a strict reading of the text says; every
// value the program writes reads back as itself, through the file as well. The same bytes
// also stand for a whole settings file as a user might have edited it.

#include "FuzzCheck.h"
#include "app/AppSettings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <optional>

namespace {

const QString Section = QStringLiteral("Tallivorn/");

// Decimal text with an optional sign, blanks around it, within the range of int.
std::optional<int> strictInteger(const QString &text)
{
    const QString word = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < word.size() && word[i] == QLatin1Char('-');
    if (i < word.size() && (word[i] == QLatin1Char('-') || word[i] == QLatin1Char('+')))
        ++i;
    if (i == word.size())
        return std::nullopt;
    long long value = 0;
    for (; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > 1LL + INT_MAX)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

int strictInteger(const std::optional<QString> &text, int lowest, int highest, int fallback)
{
    const std::optional<int> value = text ? strictInteger(*text) : std::nullopt;
    return value && *value >= lowest && *value <= highest ? *value : fallback;
}

bool strictBoolean(const std::optional<QString> &text, bool fallback)
{
    if (!text)
        return fallback;
    const QString word = text->trimmed().toLower();
    if (word == QLatin1String("true"))
        return true;
    if (word == QLatin1String("false"))
        return false;
    if (const std::optional<int> number = strictInteger(word))
        return *number != 0;
    return fallback;
}

std::optional<QString> stored(QSettings &store, const QString &key)
{
    if (!store.contains(Section + key))
        return std::nullopt;
    return store.value(Section + key).toString();
}

// The stored text of a key whose value read wrong, in the report of the failure.
void checkRead(QSettings &store, const char *key, int read, int expected)
{
    if (read == expected)
        return;
    const std::optional<QString> text = stored(store, QLatin1String(key));
    std::fprintf(stderr, "%s: read %d, expected %d from", key, read, expected);
    if (text) {
        for (const QChar c : *text)
            std::fprintf(stderr, " U+%04X", unsigned(c.unicode()));
    }
    std::fprintf(stderr, text ? "\n" : " no value\n");
    FUZZ_CHECK(read == expected);
}

// What the program reads, against the strict reading of the same stored texts.
void checkReads(QSettings &store)
{
    AppSettings settings(store);
    checkRead(store, "Check1", settings.check1(), strictInteger(stored(store, QStringLiteral("Check1")), 0, 2, 0));
    checkRead(store, "Option1", settings.option1(), strictBoolean(stored(store, QStringLiteral("Option1")), true));
    checkRead(store, "Option2", settings.option2(), strictBoolean(stored(store, QStringLiteral("Option2")), false));
    checkRead(store, "TabControl1", settings.tabIndex(),
              strictInteger(stored(store, QStringLiteral("TabControl1")), 0, 1, 0));
    checkRead(store, "ShowAgain", settings.showAgain(),
              strictInteger(stored(store, QStringLiteral("ShowAgain")), INT_MIN, INT_MAX, 0));
}

QTemporaryDir &folder()
{
    static QTemporaryDir folder;
    return folder;
}

void checkWritesReadBack(FuzzedDataProvider &input)
{
    const QString path = folder().filePath(QStringLiteral("written.conf"));
    const int check1 = input.ConsumeIntegral<int>();
    const bool option1 = input.ConsumeBool();
    const bool option2 = input.ConsumeBool();
    const int tab = input.ConsumeIntegral<int>();
    const int showAgain = input.ConsumeIntegral<int>();
    {
        QSettings store(path, QSettings::IniFormat);
        store.clear();
        AppSettings settings(store);
        settings.setCheck1(check1);
        settings.setOptions(option1, option2);
        settings.setTabIndex(tab);
        settings.setShowAgain(showAgain);
    }
    QSettings store(path, QSettings::IniFormat);
    const AppSettings settings(store);
    FUZZ_CHECK(settings.check1() == (check1 >= 0 && check1 <= 2 ? check1 : 0));
    FUZZ_CHECK(settings.option1() == option1 && settings.option2() == option2);
    FUZZ_CHECK(settings.tabIndex() == (tab == 0 || tab == 1 ? tab : 0));
    FUZZ_CHECK(settings.showAgain() == showAgain);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes as the settings file itself.
    {
        const QString path = folder().filePath(QStringLiteral("edited.conf"));
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
        file.close();
        QSettings store(path, QSettings::IniFormat);
        checkReads(store);
    }

    // The bytes as the texts under the program's keys, each key present or not.
    FuzzedDataProvider input(data, size);
    {
        QSettings store(folder().filePath(QStringLiteral("values.conf")), QSettings::IniFormat);
        store.clear();
        for (const char *key : {"Check1", "Option1", "Option2", "TabControl1", "ShowAgain"}) {
            if (input.ConsumeBool())
                store.setValue(Section + QLatin1String(key), QString::fromUtf8(input.ConsumeRandomLengthString(24)));
        }
        checkReads(store);
    }
    // Writing syncs the store to its file at every value: one input in eight is enough for the
    // few values there are.
    if (size % 8 == 0)
        checkWritesReadBack(input);
    return 0;
}
