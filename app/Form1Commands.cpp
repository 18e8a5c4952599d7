/*
 * Builds the menu bar and the toolbar "Standard" and sends their commands to Form1's handlers.
 * Each menu item is connected straight to its handler, while each toolbar button passes its id to
 * dispatchCommand. updateCommandStates turns off the items, buttons and drops that change the file
 * list whenever isBusy holds, so it has to be called again each time a run or a walk starts or
 * ends. createMenus must run before CreateStaticBar, which sets the fonts of m1, m9 and m155 and
 * then enables m2 to m16 through updateCommandStates.
 */
#include "app/Commands.h"
#include "app/Form1.h"
#include "widgets/CommandBar.h"

#include "app/TabControl.h"
#include "filelist/FileListView.h"

#include <QLayout>
#include <QMenuBar>
#include <QToolBar>

// The menu bar, the toolbar "Standard" and the one dispatch of their command ids.

void Form1::createMenus()
{
    QMenuBar *bar = menuBar();
    // Each menu and item gets its member's name as its object name, so findChild with that name
    // returns it.
    const auto menu = [bar](const QString &title, const char *name) {
        QMenu *created = bar->addMenu(title);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    // Connecting with this as the context object ends the connection when the window is destroyed.
    const auto item = [this](QMenu *in, const QString &caption, const char *name, auto operation) {
        QAction *action = in->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, operation);
        return action;
    };
    const auto separator = [](QMenu *in, const char *name) {
        QAction *action = in->addSeparator();
        action->setObjectName(QLatin1String(name));
        return action;
    };

    m1 = menu(QStringLiteral("&File"), "m1");
    m2 = item(m1, QStringLiteral("A&dd Files"), "m2", [this] { AddFiles(); });
    m3 = item(m1, QStringLiteral("Add &Folder"), "m3", [this] { AddFolder(); });
    m4 = separator(m1, "m4");
    m5 = item(m1, QStringLiteral("Clear Selected Files"), "m5", [this] { ClearSelectedFiles(); });
    m6 = item(m1, QStringLiteral("Clear All Files"), "m6", [this] { ClearList(); });
    m7 = separator(m1, "m7");
    // Exit goes through close(), so closeEvent runs just as it does for the title bar's close
    // button.
    m8 = item(m1, QStringLiteral("&Exit"), "m8", [this] { close(); });

    m9 = menu(QStringLiteral("&Options"), "m9");
    // Index 0 is the tab "Files" and index 1 is the tab "Options".
    m10 = item(m9, QStringLiteral("Show Files Tab"), "m10", [this] { TabControl1->setCurrentIndex(0); });
    m12 = item(m9, QStringLiteral("Show Options Tab"), "m12", [this] { TabControl1->setCurrentIndex(1); });

    m155 = menu(QStringLiteral("&Help"), "m155");
    m15 = item(m155, QStringLiteral("Help"), "m15", [this] { Help(); });
    m16 = item(m155, QStringLiteral("Load Sample/Example Files"), "m16", [this] { LoadSampleFiles(); });
    m17 = item(m155, QStringLiteral("Watch Old Demo Video"), "m17", [this] { WatchDemoVideo(); });
    m18 = separator(m155, "m18");
    m19 = item(m155, QStringLiteral("FAQ"), "m19", [this] { OpenFaq(); });
    m20 = item(m155, QStringLiteral("Visit Orvandel Main Page"), "m20", [this] { VisitHomePage(); });
    m21 = item(m155, QStringLiteral("About Tallivorn"), "m21", [this] { About(); });
}

void Form1::CreateStaticBar()
{
    const auto icon = [](const char *name) { return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)); };
    // Every button's id goes through the callback to dispatchCommand, the same switch that other
    // callers use.
    m_toolBar = CreateCommandBar(*this,
                                 {{AddFilesCommand, QStringLiteral("Add Files"), icon("add-files")},
                                  {AddFolderCommand, QStringLiteral("Add Folder"), icon("add-folder")},
                                  {ClearListCommand, QStringLiteral("Clear List"), icon("clear-list")},
                                  {StartAnalyzingCommand, QStringLiteral("Start Analyzing"), icon("start")}},
                                 [this](int id) { dispatchCommand(id); });
    const QFont font = CommandBarFont();
    menuBar()->setFont(font);
    // This needs createMenus to have run already, because m1, m9 and m155 are used here.
    for (QMenu *menu : {m1, m9, m155})
        menu->setFont(font);
    // With the menu bar, the toolbar fits above the tab control's design top of 108 px.
    if (QLayout *buttons = m_toolBar->layout())
        buttons->setContentsMargins(4, 2, 4, 2);
    // Sets the new buttons' first enabled state from isBusy.
    updateCommandStates();
}

// Returning null means the window offers no context menu for hiding the toolbar.
QMenu *Form1::createPopupMenu()
{
    // The toolbar stays; there is nothing to switch on or off.
    return nullptr;
}

QAction *Form1::commandAction(int id) const
{
    // This can return null for an id that has no button, so callers check the result.
    return CommandBarAction(m_toolBar, id);
}

void Form1::dispatchCommand(int id)
{
    // HelpCommand has no button on the toolbar but is still handled here; any other id falls
    // through to default and does nothing.
    switch (id) {
    case AddFilesCommand:
        AddFiles();
        break;
    case AddFolderCommand:
        AddFolder();
        break;
    case StartAnalyzingCommand:
        Start();
        break;
    case ClearListCommand:
        ClearList();
        break;
    case HelpCommand:
        Help();
        break;
    default:
        break;
    }
}

void Form1::updateCommandStates()
{
    // Only commands that change the file list or start a run are switched off. Exit, the tab
    // switches, Help, FAQ and About stay usable during a run or a walk. m16 is included because
    // loading samples appends files.
    const bool idle = !isBusy();
    for (QAction *action : {m2, m3, m5, m6, m16})
        action->setEnabled(idle);
    for (const int id : {AddFilesCommand, AddFolderCommand, StartAnalyzingCommand, ClearListCommand}) {
        if (QAction *action = commandAction(id))
            action->setEnabled(idle);
    }
    // Drops are refused while busy too, so a drop cannot add rows in the middle of a run or a
    // walk.
    ListView1->setAcceptDrops(idle);
}
