#pragma once

#include <QTreeView>

// A list in report style: one column under a header, rows of plain text, nothing editable,
// no tree decoration. The column keeps the width it is given instead of stretching, because
// the window sets it on every resize.
class ReportListView : public QTreeView
{
    Q_OBJECT

public:
    explicit ReportListView(QWidget *parent = nullptr);

    void setColumnWidthPx(int width);
};
