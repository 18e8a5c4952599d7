/*
 * Builds and queries a window's top toolbar: CreateCommandBar adds one action per CommandButton,
 * tags it with the button's id and connects it to the dispatch function, and CommandBarAction
 * finds an action again by that id.
 */
#include "CommandBar.h"

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

QFont CommandBarFont()
{
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(11);
    return font;
}

QToolBar *CreateCommandBar(QMainWindow &window, std::initializer_list<CommandButton> buttons,
                           const std::function<void(int)> &dispatch)
{
    auto *bar = new QToolBar(QStringLiteral("Standard"), &window);
    bar->setObjectName(QStringLiteral("Standard"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setIconSize(QSize(48, 48));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setFont(CommandBarFont());
    for (const CommandButton &button : buttons) {
        QAction *action = bar->addAction(QIcon(button.iconPath), button.caption);
        action->setData(button.id);
        action->setObjectName(QStringLiteral("command%1").arg(button.id));
        // The lambda holds its own copy of dispatch and the id, so the caller's function object
        // need not outlive this call; using the window as context ends the connection when the
        // window is destroyed.
        QObject::connect(action, &QAction::triggered, &window, [dispatch, id = button.id] { dispatch(id); });
    }
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QAction *CommandBarAction(const QToolBar *bar, int id)
{
    if (!bar)
        return nullptr;
    const QList<QAction *> actions = bar->actions();
    // The first action whose data equals id wins, so a later button with a duplicate id is never
    // found.
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [id](const QAction *action) { return action->data().toInt() == id; });
    return found == actions.end() ? nullptr : *found;
}
