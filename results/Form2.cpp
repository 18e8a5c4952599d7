/*
 * Builds and drives the results window. The constructor creates the controls at once, but Load,
 * which sets the face colours, size, centring, title, icon and toolbar, runs only on the first
 * showResults through ensureLoaded. Toolbar commands reach dispatchCommand by id; while m_saving
 * is set, Back and ClearResults do nothing and updateCommandStates disables every command.
 * ClientAreaWatcher reports the client size in twips to Layout, which fills m_layout and places
 * the frame, list and Label5. The Files and Chart windows are created on first use and then kept;
 * Back closes them and shows the main window again.
 */
#include "Form2.h"

#include "base/UserInteraction.h"
#include "results/ChartWindow.h"
#include "results/ContextsLauncher.h"
#include "results/FilesWindow.h"
#include "results/FittingCaption.h"
#include "results/LinkLabel.h"
#include "results/ResultColumnsMenu.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"
#include "widgets/ClientAreaWatcher.h"
#include "widgets/CommandBar.h"
#include "widgets/ControlStyle.h"
#include "widgets/Twips.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QToolBar>

Form2::Form2(UserInteraction &interaction, QWidget *parent)
    : QMainWindow(parent)
    , m_interaction(interaction)
    , m_spreadsheetExport(interaction, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    })
{
    createControls();
}

Form2::~Form2()
{
    // The list and its model read m_table, which is gone before the window's children are.
    delete ListView1;
    delete m_model;
}

void Form2::createControls()
{
    setObjectName(QStringLiteral("Form2"));
    // Each change of the client area reaches Layout with the width and height it reports.
    m_clientArea = std::make_unique<ClientAreaWatcher>(*this, ResultsLayout::FrameTop,
                                                       [this](int width, int height) { Layout(width, height); });
    QWidget *client = m_clientArea->client();

    const QFont font = ControlFont();
    Frame1 = new QGroupBox(QStringLiteral("Word - Line - Character Counts"), client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(font);
    // The captions are placed in twips, converted to pixels, inside Frame1.
    const auto label = [&](const char *name, const QString &caption, const QRect &twips) {
        auto *created = new QLabel(caption, Frame1);
        created->setObjectName(QLatin1String(name));
        created->setFont(font);
        created->setGeometry(PixelsFromTwips(twips));
        return created;
    };
    Label1 = label("Label1", QStringLiteral(" Word Count: "), {240, 300, 1275, 270});
    Label2 = label("Label2", QStringLiteral(" Line Count: "), {240, 645, 1140, 270});
    Label3 = label("Label3", QStringLiteral(" Character Count With Spaces: "), {2640, 300, 2820, 270});
    Label4 = label("Label4", QStringLiteral(" Character Count Without Spaces: "), {2640, 645, 3135, 270});
    // Shown once a run has told what its files held; placed right of the totals.
    Label5 = new LinkLabel(Frame1);
    Label5->setObjectName(QStringLiteral("Label5"));
    // Smaller than the totals, so that at the design width the caption fits in the room they
    // leave in three lines at most.
    QFont linkFont = font;
    linkFont.setPointSizeF(9);
    Label5->setFont(linkFont);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->setAccessibleName(QStringLiteral("Files"));
    Label5->setAccessibleDescription(QStringLiteral("Opens the Files window"));
    Label5->hide();
    // Any link in the caption opens the Files window; the link target is ignored.
    connect(Label5, &QLabel::linkActivated, this, [this] { ShowFiles(); });
    // Below Label5 while a filter is on; smaller still, so that both fit the frame.
    Label6 = new QLabel(Frame1);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont noteFont = font;
    noteFont.setPointSizeF(8);
    Label6->setFont(noteFont);
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6->setAccessibleName(QStringLiteral("Filter"));
    Label6->hide();
    m_filesCaption = std::make_unique<FittingCaption>(*Label5);
    m_filterCaption = std::make_unique<FittingCaption>(*Label6);
    // White until the window's first use gives it the face colours.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // Auto-fill makes each widget paint its white Window colour behind itself.
    for (QWidget *widget : std::initializer_list<QWidget *>{Frame1, Label1, Label2, Label3, Label4, Label5, Label6}) {
        widget->setPalette(white);
        widget->setAutoFillBackground(true);
    }

    m_model = new ResultsModel(m_table, this);
    ListView1 = new ResultsView(client);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Results"));
    ListView1->setFont(font);
    ListView1->setResultsModel(m_model);
    // The table's context menu: Tick All, Untick All, Show Contexts, then Columns.
    m_contexts = new ContextsLauncher(m_interaction, ListView1, this);
    m_columnsMenu = new ResultColumnsMenu(m_interaction.settings(), *ListView1);
    setFocusProxy(ListView1);
    // The first placement uses m_layout as constructed, before the watcher has called Layout.
    placeControls();
}

// ---- Load step, at the window's first use

void Form2::ensureLoaded()
{
    if (!m_loaded)
        Load();
}

void Form2::Load()
{
    // The flag is set first, so ensureLoaded runs Load only once.
    m_loaded = true;
    SetFaceColors(*this);
    // The frame's caption sits on its top line, over the face colour.
    SetFrameStyle(*Frame1);
    // The window starts at the design client size, converted from twips, and is then centred.
    resize(PixelsFromTwips(ResultsLayout::ClientWidth), PixelsFromTwips(ResultsLayout::ClientHeight));
    CenterForm(*this);
    setWindowTitle(QStringLiteral("Tallivorn"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tallivorn.svg")));
    CreateStaticBar();
}

void Form2::CreateStaticBar()
{
    // The toolbar is built only once; later calls return at once.
    if (m_toolBar)
        return;
    const auto icon = [](const char *name) { return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)); };
    m_toolBar =
        CreateCommandBar(*this,
                         {{BackCommand, QStringLiteral("Back"), icon("back")},
                          {SaveResultsCommand, QStringLiteral("Save Results"), icon("save-results")},
                          {SaveExcelCommand, QStringLiteral("Save Results As Excel File"), icon("save-excel")},
                          {SaveClipboardCommand, QStringLiteral("Save Results To Clipboard"), icon("save-clipboard")},
                          {ChartCommand, QStringLiteral("Chart"), icon("chart")}},
                         [this](int id) { dispatchCommand(id); });
    // Without a menu bar the toolbar's buttons are reached with Tab.
    for (QAction *action : m_toolBar->actions()) {
        if (QWidget *button = m_toolBar->widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
    }
    if (QLayout *buttons = m_toolBar->layout())
        buttons->setContentsMargins(4, 2, 4, 2);
    // The commands start enabled or disabled according to m_saving.
    updateCommandStates();
}

QMenu *Form2::createPopupMenu()
{
    // The toolbar stays; there is nothing to switch on or off.
    return nullptr;
}

QAction *Form2::commandAction(int id) const
{
    // It can give null, which updateCommandStates checks for.
    return CommandBarAction(m_toolBar, id);
}

void Form2::dispatchCommand(int id)
{
    switch (id) {
    case BackCommand:
        Back();
        break;
    case SaveResultsCommand:
        SaveResults();
        break;
    case SaveExcelCommand:
        SaveExcel();
        break;
    case SaveClipboardCommand:
        SaveClipboard();
        break;
    case ChartCommand:
        ShowChart();
        break;
    default:
        break;
    }
}

void Form2::updateCommandStates()
{
    // All five commands share one state: off while a save runs, on otherwise.
    for (const int id : {BackCommand, SaveResultsCommand, SaveExcelCommand, SaveClipboardCommand, ChartCommand}) {
        if (QAction *action = commandAction(id))
            action->setEnabled(!m_saving);
    }
}

void Form2::ShowFiles()
{
    // The window is created, given the report and placed only the first time; later calls just
    // show and raise it where it stands.
    if (!m_filesWindow) {
        m_filesWindow = new FilesWindow(m_interaction, this);
        m_filesWindow->setWindowIcon(windowIcon());
        m_filesWindow->setReport(m_filesReport);
        // Below the totals, over the word table, with room for the whole table.
        m_filesWindow->resize(m_filesWindow->sizeHint());
        // The window's top is 300 twips below the frame's bottom, and it is centred on this window
        // horizontally.
        const QPoint below = Frame1->mapToGlobal(QPoint(0, Frame1->height() + PixelsFromTwips(300)));
        m_filesWindow->move(frameGeometry().center().x() - m_filesWindow->width() / 2, below.y());
    }
    m_filesWindow->show();
    m_filesWindow->raise();
    m_filesWindow->activateWindow();
}

void Form2::ShowChart()
{
    if (!m_chartWindow) {
        // The chart window keeps m_table from creation, while setRun passes it the report on every
        // call.
        m_chartWindow = new ChartWindow(m_interaction, m_table, this);
        m_chartWindow->setWindowIcon(windowIcon());
    }
    m_chartWindow->setRun(m_filesReport);
    m_chartWindow->show();
    m_chartWindow->raise();
    m_chartWindow->activateWindow();
}

void Form2::showResults()
{
    // Loading first means the first show already has its size, title and toolbar.
    ensureLoaded();
    ListView1->scrollToTop();
    show();
    activateWindow();
    ListView1->setFocus();
    // The main window is hidden only after this window is shown and active.
    if (m_mainWindow)
        m_mainWindow->hide();
}

// ---- Commands

void Form2::ClearResults()
{
    // While a save runs, the rows and the filter's left-out words stay as they are.
    if (m_saving)
        return;
    m_model->clearRows();
    m_wordFilter.clearLeftOut();
}

void Form2::Back()
{
    if (m_saving)
        return;
    // Clears the rows, releases the contexts, closes both child windows, then shows the main
    // window and hides this one.
    ClearResults();
    m_contexts->release();
    if (m_filesWindow)
        m_filesWindow->close();
    if (m_chartWindow)
        m_chartWindow->close();
    if (m_mainWindow)
        m_mainWindow->show();
    hide();
}

// ---- Closing

void Form2::closeEvent(QCloseEvent *event)
{
    // Closing the results window ends the program without writing the main window's placement.
    event->accept();
    // Listeners of unloaded end the program.
    emit unloaded();
}

// ---- Layout

void Form2::Layout(int clientWidth, int clientHeight)
{
    // LayOutResultsWindow works in twips; placeControls converts to pixels below the toolbar.
    LayOutResultsWindow(m_layout, clientWidth, clientHeight);
    placeControls();
}

void Form2::placeControls()
{
    // pixelsBelowBars turns a twips rectangle into pixels offset below the toolbar.
    Frame1->setGeometry(m_clientArea->pixelsBelowBars(m_layout.frame()));
    ListView1->setGeometry(m_clientArea->pixelsBelowBars(m_layout.list()));
    placeLabel5();
}
