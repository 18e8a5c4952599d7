#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QMainWindow;
class QToolBar;

// One button of a window's toolbar: its command id, caption and icon (a Qt resource path).
struct CommandButton
{
    int id;
    QString caption;
    QString iconPath;
};

// Builds a window's toolbar "Standard" at its top: fixed in place, 48 x 48 icons with the
// captions under them, Calibri 11. Each button's action carries its command id (the action's
// data and the object name "command<id>") and hands that id to dispatch when triggered.
QToolBar *CreateCommandBar(QMainWindow &window, std::initializer_list<CommandButton> buttons,
                           const std::function<void(int)> &dispatch);

// The font of the toolbars and menus.
QFont CommandBarFont();

// The toolbar's action for a command id, or null.
QAction *CommandBarAction(const QToolBar *bar, int id);
