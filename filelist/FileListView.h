#pragma once

#include "filelist/ReportListView.h"

#include <QStringList>

// The view of the file list. It only reports what the user did (the Delete key, a
// double-click, files dropped); the window decides what that does to the list.
class FileListView : public ReportListView
{
    Q_OBJECT

public:
    explicit FileListView(QWidget *parent = nullptr);

signals:
    void removeCurrentRequested();
    void filesDropped(const QStringList &paths);
    // A left click anywhere on the list, on a row or not.
    void clickedAnywhere();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
