/*
 * Sets up a tree view as a flat, read-only list of one column whose width only the caller sets.
 */
#include "ReportListView.h"

#include <QHeaderView>

ReportListView::ReportListView(QWidget *parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideMiddle);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // A minimum of zero lets the window give the column any width, however narrow.
    header()->setMinimumSectionSize(0);
}

void ReportListView::setColumnWidthPx(int width)
{
    setColumnWidth(0, width);
}
