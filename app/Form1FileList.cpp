/*
 * Fills and empties the file list model and drives the preview of the current row. Each entry
 * point that changes the list checks isBusy first, so the rows never change while a run or a
 * folder walk is under way. appendFolderTree sets m_walking around a FolderWalk that lets events
 * through and stops once m_stopWalk is set. A close left pending in m_closeAfterRun is carried out
 * when the walk ends. The preview hands the current file to PreviewRunner and keeps the wait
 * cursor up through m_previewBusy until showPreviewLines clears it.
 */
#include "app/Form1.h"

#include "app/EngineOptions.h"

#include "base/LocalPath.h"
#include "base/UserInteraction.h"
#include "filelist/FileListView.h"
#include "filelist/FolderWalk.h"
#include "filelist/PreviewRunner.h"
#include "filelist/ReportListView.h"
#include "filelist/TextListModel.h"

#include <QApplication>
#include <QItemSelectionModel>

// The file list's commands: adding files and folder trees, drops, removing rows, and the
// preview of the current file.

const QString Form1::OpenFilesTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
const QString Form1::OpenFilesFilter = QStringLiteral("PDF Files (*.pdf)");
const QString Form1::FolderExtensionPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
const QString Form1::FolderBrowserPrompt = QStringLiteral("Please select folder:");

// ---- The file list

QStringList Form1::files() const
{
    return m_files->texts();
}

void Form1::AddFiles()
{
    if (isBusy())
        return;
    // The paths from the dialog go in through appendFiles, which checks isBusy again.
    appendFiles(m_interaction.openFileNames(OpenFilesTitle, OpenFilesFilter));
}

void Form1::AddFolder()
{
    if (isBusy())
        return;
    // The extension is used exactly as typed: ".pdf" gives "*..pdf", which matches nothing.
    const QString extension =
        m_interaction.inputText(QStringLiteral("Tallivorn"), FolderExtensionPrompt, QStringLiteral("pdf"));
    if (extension.isEmpty())
        return;
    const QString folder = m_interaction.existingDirectory(FolderBrowserPrompt);
    if (folder.isEmpty())
        return;
    // The wait cursor covers the whole walk, because appendFolderTree returns only when the walk
    // has ended.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The typed extension becomes the pattern: "pdf" gives "*.pdf", and "*" gives "*.*".
    appendFolderTree(folder, QStringLiteral("*.") + extension);
    QApplication::restoreOverrideCursor();
}

void Form1::appendFiles(const QStringList &paths)
{
    if (isBusy())
        return;
    m_files->append(paths);
}

void Form1::appendFolderTree(const QString &folder, const QString &pattern)
{
    if (isBusy())
        return;
    // m_walking is set before updateCommandStates, so the commands and drops are already off when
    // the walk lets events through. m_stopWalk is cleared so that a stop left over from an earlier
    // walk does not end this one.
    m_walking = true;
    m_stopWalk = false;
    updateCommandStates();
    // The first callback appends each batch of rows as the walk finds them. The second lets the
    // window handle its events and returns false once m_stopWalk is set, which tells the walk to
    // stop.
    FolderWalk walk([this](const QStringList &rows) { m_files->append(rows); },
                    [this] {
                        QCoreApplication::processEvents();
                        return !m_stopWalk;
                    },
                    m_walkYieldIntervalMs);
    walk.addFolder(folder, pattern);
    m_walking = false;
    updateCommandStates();
    // A close that was asked for while the walk ran is carried out now, and only once.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        close();
    }
}

void Form1::AddDroppedFiles(const QStringList &paths)
{
    if (isBusy())
        return;
    // Files between folders go in as one block each; every folder adds its tree where it lies.
    QStringList files;
    for (const QString &path : paths) {
        if (!IsFolder(path)) {
            files << path;
            continue;
        }
        // The files gathered so far are appended before the folder's walk starts: appendFiles
        // refuses while m_walking is set, and appending first keeps the drop's order.
        appendFiles(files);
        files.clear();
        AddDroppedFolder(path);
        // A stopped walk ends the whole drop, and the paths after this folder are not added.
        if (m_stopWalk)
            return;
    }
    appendFiles(files);
}

void Form1::AddDroppedFolder(const QString &folder)
{
    // A dropped folder takes the pattern "*.*" instead of asking for an extension as AddFolder
    // does.
    appendFolderTree(folder, QStringLiteral("*.*"));
}

void Form1::ClearList()
{
    if (isBusy())
        return;
    m_files->clear();
    // The waiting preview is cancelled and the wait cursor restored before the preview is cleared,
    // so a result that was still pending does not refill the preview of an empty list.
    m_previewRunner->cancel();
    setPreviewBusy(false);
    m_preview->clear();
}

void Form1::ClearSelectedFiles()
{
    if (isBusy())
        return;
    std::vector<int> rows;
    // selectedRows gives one index for each fully selected row, whatever the column.
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    rows.reserve(std::size_t(selected.size()));
    for (const QModelIndex &index : selected)
        rows.push_back(index.row());
    m_files->removeRowsAt(std::move(rows));
}

void Form1::RemoveCurrentFile()
{
    if (isBusy())
        return;
    const QModelIndex current = ListView1->currentIndex();
    if (current.isValid())
        m_files->removeRowAt(current.row());
}

// ---- The preview

void Form1::ShowPreview()
{
    // With an empty list or no current row, the old preview stays as it is.
    if (m_files->count() == 0)
        return;
    const QModelIndex current = ListView1->currentIndex();
    if (!current.isValid())
        return;
    // A preview still waiting for the converter is dropped: the last click wins.
    setPreviewBusy(true);
    m_preview->clear();
    m_previewRunner->start(m_files->text(current.row()), engineOptions->engine());
}

bool Form1::isPreviewWaiting() const
{
    return m_previewRunner->isWaiting();
}

void Form1::showPreviewLines(const QStringList &lines)
{
    m_preview->setTexts(std::vector<QString>(lines.begin(), lines.end()));
    setPreviewBusy(false);
}

void Form1::setPreviewBusy(bool busy)
{
    // Keeps the override cursor stack balanced: each setOverrideCursor made here is matched by
    // exactly one restoreOverrideCursor.
    if (busy == m_previewBusy)
        return;
    m_previewBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
