#pragma once

#include <QTabWidget>

// A tab widget that says when it has placed its pages. The controls on the pages are
// positioned relative to the tab widget itself, so they are placed again whenever the
// pages move: after a resize, when it is first shown, or when the tab bar's font changes.
class TabControl : public QTabWidget
{
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;

    // Where the pages' origin lies inside the tab widget.
    QPoint pageOffset() const;

signals:
    void pagesPlaced();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
