#include "FileListView.h"

#include "filelist/DroppedFiles.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

FileListView::FileListView(QWidget *parent)
    : ReportListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void FileListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit removeCurrentRequested();
        event->accept();
        return;
    }
    ReportListView::keyPressEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The press has already made the row under the pointer the current one.
    ReportListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clickedAnywhere();
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click has already made its row the current one.
    ReportListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit removeCurrentRequested();
}

// The view's own drag handling would ask the model, which takes no drops; only a list of
// local files may be dropped, whatever row the pointer is over.
void FileListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (DroppedLocalFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (DroppedLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void FileListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void FileListView::dropEvent(QDropEvent *event)
{
    const auto paths = DroppedLocalFiles(event->mimeData());
    if (!paths) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(*paths);
}
