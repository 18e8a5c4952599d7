#include "TextExport.h"

#include "counting/ResultTable.h"
#include "report/TableText.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

std::function<bool(qsizetype)> tickedRows(const std::vector<bool> &ticked)
{
    return [&ticked](qsizetype row) { return std::size_t(row) < ticked.size() && ticked[std::size_t(row)]; };
}

} // namespace

QString ResultsFileText(const ResultTable &table, const std::vector<bool> &ticked, const std::function<void()> &yield)
{
    // Appended in place: a million rows make tens of megabytes not worth copying.
    QString text = AlignedTableText(table, tickedRows(ticked), true, u"\r\n", yield);
    text += QLatin1String("\r\n");
    return text;
}

QString ResultsClipboardText(const ResultTable &table, const std::vector<bool> &ticked,
                             const std::function<void()> &yield)
{
    return AlignedTableText(table, tickedRows(ticked), false, u"\r\n", yield);
}

QString WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    // Renaming a new file over an old one would get past the old one's read-only mark, even
    // for a user who may write into its folder; the mark is honoured here.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isDir() && !existing.permissions().testFlag(QFileDevice::WriteOwner))
        return QStringLiteral("The file is read-only.");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Written in one go and flushed here: Qt's commit() overlooks a failure of the flush it
    // does itself, and would put an empty file in place of the old one on a full disk.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
