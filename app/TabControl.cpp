/*
 * Emits pagesPlaced after a resize, a show, or a font or style change, each time after the base
 * class has handled the event.
 */
#include "TabControl.h"

#include <QEvent>

QPoint TabControl::pageOffset() const
{
    const QWidget *page = currentWidget();
    // With no current page, the origin is reported.
    return page ? page->mapTo(this, QPoint(0, 0)) : QPoint(0, 0);
}

void TabControl::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    emit pagesPlaced();
}

void TabControl::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    emit pagesPlaced();
}

void TabControl::changeEvent(QEvent *event)
{
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        emit pagesPlaced();
}
