/*
 * Helpers for top-level windows: centring on the screen, painting the window and its plain
 * controls with the system button face colour, and testing for the normal window state.
 */
#include "WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

namespace {

void setBackground(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without auto fill the palette's Window colour would not be painted behind the widget.
    widget.setAutoFillBackground(true);
}

} // namespace

void CenterForm(QWidget &window)
{
    // Falls back to the primary screen when the window has none yet; with no screen at all the
    // window stays where it is.
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the window is first shown its frame is not known; the client size stands in.
    const QSize outer = window.frameGeometry().size();
    // Example: a 1920 x 1040 available area at 0,0 and an 800 x 600 frame put the window at 560,
    // 220.
    window.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void SetFaceColors(QWidget &window)
{
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
    setBackground(window, face);
    const QList<QWidget *> children = window.findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (qobject_cast<QRadioButton *>(child) || qobject_cast<QCheckBox *>(child) || qobject_cast<QGroupBox *>(child)
            || qobject_cast<QLabel *>(child))
            setBackground(*child, face);
    }
}

bool IsNormalState(const QWidget &window)
{
    return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}
