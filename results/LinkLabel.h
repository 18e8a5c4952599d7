#pragma once

#include <QLabel>

// A label that is one link, reached with Tab like a button: focused, it shows its link
// selected, and Enter or Space follows it. (A plain label takes the focus first and its link
// only at a second Tab, and Shift+Tab cannot leave a label that starts with a link.)
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // The label's text: the caption, as rich text, inside one link to href.
    void setLink(const QString &captionHtml, const QString &href);
    // The text setLink gives the label.
    static QString LinkHtml(const QString &captionHtml, const QString &href);

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_href;
};
