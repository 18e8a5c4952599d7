/*
 * Reads a stop list into cleaned words. ReadStopList loads the file and turns open and read
 * failures into an error text. ParseStopList then splits the text into lines, decodes each as
 * UTF-8, drops blanks and comments, and cleans the rest with the given cleaner. A line that is not
 * UTF-8 empties the list and sets the error instead.
 */
#include "StopList.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

StopListWords ParseStopList(QByteArrayView text, const WordCleaner &clean, const QString &name)
{
    StopListWords list;
    // The byte-order mark is dropped only at the very start of the text.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    qsizetype lineNumber = 0;
    while (!text.isEmpty()) {
        ++lineNumber;
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        // A last line without a line feed is still read. A text ending in a line feed yields no
        // empty last line.
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Each line on its own, so that a bad byte is told with its line.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString entry = decode(line);
        if (decode.hasError()) {
            // Words found before the bad line are discarded, so a failed list is always empty.
            list.words.clear();
            list.error = name + QStringLiteral(": line %1 is not UTF-8").arg(lineNumber);
            return list;
        }
        const QStringView word = QStringView(entry).trimmed();
        // Trimmed before the test, so an indented "#" line is a comment too.
        if (word.isEmpty() || word.startsWith(u'#'))
            continue;
        std::string cleaned = clean(word);
        // An entry the cleaner reduces to nothing is left out; duplicates are kept as listed.
        if (!cleaned.empty())
            list.words.push_back(std::move(cleaned));
    }
    return list;
}

StopListWords ReadStopList(const QString &path, const WordCleaner &clean)
{
    const auto failed = [&path](const QString &reason) {
        StopListWords list;
        list.error = path + QLatin1String(": cannot read the stop list: ") + reason;
        return list;
    };
    // Opening a folder succeeds; reading it does not, and says nothing clear.
    if (QFileInfo(path).isDir())
        return failed(QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    const QByteArray text = file.readAll();
    // readAll reports no failure itself, so the device's error is checked after it.
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    return ParseStopList(text, clean, path);
}
