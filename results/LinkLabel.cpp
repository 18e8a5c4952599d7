#include "LinkLabel.h"

#include <QKeyEvent>

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::setLink(const QString &captionHtml, const QString &href)
{
    m_href = href;
    setText(LinkHtml(captionHtml, href));
}

QString LinkLabel::LinkHtml(const QString &captionHtml, const QString &href)
{
    return QLatin1String("<a href=\"") + href.toHtmlEscaped() + QLatin1String("\">") + captionHtml
           + QLatin1String("</a>");
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // Shows the link as the focused part.
    if (!hasSelectedText())
        QLabel::focusNextPrevChild(true);
}

bool LinkLabel::focusNextPrevChild(bool next)
{
    // There is one link: Tab and Shift+Tab go on to the next control.
    // QLabel's own override is skipped on purpose: it would move between the links of the text.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!m_href.isEmpty()) {
            emit linkActivated(m_href);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}
