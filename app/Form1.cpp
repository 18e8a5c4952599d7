#include "Form1.h"

#include "AnalysisRun.h"
#include "Commands.h"
#include "FileListView.h"
#include "ReportListView.h"
#include "RunFailure.h"
#include "TabControl.h"
#include "TextListModel.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolBar>

#include <algorithm>

const QString Form1::HomePage = QStringLiteral("https://www.orvandel.example/");
const QString Form1::OpenFilesTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
const QString Form1::OpenFilesFilter = QStringLiteral("PDF Files (*.pdf)");

namespace {

QFont controlFont()
{
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}

QFont commandBarFont()
{
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(11);
    return font;
}

QIcon commandIcon(int id)
{
    switch (id) {
    case AddFilesCommand:
        return QIcon(QStringLiteral(":/icons/add-files.svg"));
    case AddFolderCommand:
        return QIcon(QStringLiteral(":/icons/add-folder.svg"));
    case StartAnalyzingCommand:
        return QIcon(QStringLiteral(":/icons/start.svg"));
    case ClearListCommand:
        return QIcon(QStringLiteral(":/icons/clear-list.svg"));
    case HelpCommand:
        return QIcon(QStringLiteral(":/icons/help.svg"));
    default:
        return {};
    }
}

QRect pixels(const QRect &twips)
{
    return PixelsFromTwips(twips);
}

int checkValue(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// The run flag is lowered however the run ends.
class RunningFlag
{
public:
    explicit RunningFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

Form1::Form1(UserInteraction &interaction, QWidget *parent)
    : QMainWindow(parent)
    , m_interaction(interaction)
    , m_settings(interaction.settings())
    , m_results(interaction)
{
    createControls();
    createMenus();
    Load();
}

Form1::~Form1()
{
    // The override cursor belongs to the whole program; a window going away mid-run gives it back.
    setBusy(false);
}

void Form1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);

    const QFont font = controlFont();

    TabControl1 = new TabControl(client);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setFont(font);
    auto *filesPage = new QWidget;
    auto *optionsPage = new QWidget;
    TabControl1->addTab(filesPage, QStringLiteral("Files"));
    TabControl1->addTab(optionsPage, QStringLiteral("Options"));

    m_files = new TextListModel(QStringLiteral("PDF Files"), this);
    m_preview = new TextListModel(
        QStringLiteral("PDF Preview (Click on added PDF file above. This is how the file appears to this software)"),
        this);

    ListView1 = new FileListView(filesPage);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(font);
    ListView1->setModel(m_files);
    ListView1->setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it."));

    ListView3 = new ReportListView(filesPage);
    ListView3->setObjectName(QStringLiteral("ListView3"));
    ListView3->setFont(font);
    ListView3->setModel(m_preview);
    ListView3->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView3->setToolTip(QStringLiteral("Preview"));

    Frame2 = new QGroupBox(QStringLiteral("Options"), optionsPage);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFont(font);
    const auto option = [&](auto *control, const char *name, const QRect &twips) {
        control->setObjectName(QLatin1String(name));
        control->setFont(font);
        control->setGeometry(pixels(twips));
        return control;
    };
    Option1 = option(new QRadioButton(QStringLiteral("Give one count for all PDF files"), Frame2), "Option1",
                     {240, 300, 3855, 255});
    Option2 = option(new QRadioButton(QStringLiteral("Give separate counts for each PDF file"), Frame2), "Option2",
                     {240, 650, 4455, 255});
    Check3 = option(new QCheckBox(QStringLiteral("Ignore letter case when counting duplicate words"), Frame2),
                    "Check3", {240, 1000, 4935, 255});
    Check1 = option(new QCheckBox(QStringLiteral("Prompt for password because PDF files are password protected"),
                                  Frame2),
                    "Check1", {240, 1350, 6375, 255});
    Option1->setChecked(true);
    Check3->setChecked(true);

    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    QWidget::setTabOrder(TabControl1, ListView1);
    QWidget::setTabOrder(ListView1, Check1);
    QWidget::setTabOrder(Check1, Option1);
    QWidget::setTabOrder(Option1, Option2);
    QWidget::setTabOrder(Option2, Check3);
    QWidget::setTabOrder(Check3, ListView3);

    connect(TabControl1, &TabControl::pagesPlaced, this, &Form1::placeTabContents);
    connect(TabControl1, &QTabWidget::currentChanged, this, [this](int index) { m_settings.setTabIndex(index); });
    connect(ListView1, &FileListView::removeCurrentRequested, this, &Form1::RemoveCurrentFile);
    connect(ListView1, &FileListView::filesDropped, this, &Form1::AddDroppedFiles);
    connect(Check1, &QCheckBox::clicked, this, [this] {
        // Once the user has clicked it, the box goes back to two states.
        if (Check1->checkState() != Qt::PartiallyChecked)
            Check1->setTristate(false);
        m_settings.setCheck1(checkValue(Check1->checkState()));
    });
    const auto saveOptions = [this] { m_settings.setOptions(Option1->isChecked(), Option2->isChecked()); };
    connect(Option1, &QRadioButton::clicked, this, saveOptions);
    connect(Option2, &QRadioButton::clicked, this, saveOptions);

    styleFrame2();
    placeControls();
}

void Form1::styleFrame2()
{
    // The caption sits on the frame's top line, so the options' design tops (from 20 px) lie
    // inside the frame, clear of the caption. A style sheet's palette() names the program's
    // palette, not the window's, so the frame's own colour is written in.
    const QString background = Frame2->palette().color(QPalette::Window).name();
    Frame2->setStyleSheet(
        QStringLiteral("QGroupBox#Frame2 { border: 1px solid palette(mid); border-radius: 3px; margin-top: 9px;"
                       " background-color: %1; }"
                       "QGroupBox#Frame2::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 8px; padding: 0px 3px; background-color: %1; }")
            .arg(background));
}

void Form1::createMenus()
{
    QMenuBar *bar = menuBar();
    const auto menu = [bar](const QString &title, const char *name) {
        QMenu *created = bar->addMenu(title);
        created->setObjectName(QLatin1String(name));
        return created;
    };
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
    const auto unavailable = [](QAction *action) {
        action->setEnabled(false);
        return action;
    };

    m1 = menu(QStringLiteral("&File"), "m1");
    m2 = item(m1, QStringLiteral("A&dd Files"), "m2", [this] { AddFiles(); });
    m3 = unavailable(item(m1, QStringLiteral("Add &Folder"), "m3", [this] { AddFolder(); }));
    m4 = separator(m1, "m4");
    m5 = item(m1, QStringLiteral("Clear Selected Files"), "m5", [this] { ClearSelectedFiles(); });
    m6 = item(m1, QStringLiteral("Clear All Files"), "m6", [this] { ClearList(); });
    m7 = separator(m1, "m7");
    m8 = item(m1, QStringLiteral("&Exit"), "m8", [this] { close(); });

    m9 = menu(QStringLiteral("&Options"), "m9");
    m10 = item(m9, QStringLiteral("Show Files Tab"), "m10", [this] { TabControl1->setCurrentIndex(0); });
    m12 = item(m9, QStringLiteral("Show Options Tab"), "m12", [this] { TabControl1->setCurrentIndex(1); });

    m155 = menu(QStringLiteral("&Help"), "m155");
    m15 = item(m155, QStringLiteral("Help"), "m15", [this] { Help(); });
    m16 = unavailable(item(m155, QStringLiteral("Load Sample/Example Files"), "m16", [] {}));
    m17 = unavailable(item(m155, QStringLiteral("Watch Old Demo Video"), "m17", [] {}));
    m18 = separator(m155, "m18");
    m19 = unavailable(item(m155, QStringLiteral("FAQ"), "m19", [] {}));
    m20 = unavailable(item(m155, QStringLiteral("Visit Orvandel Main Page"), "m20", [] {}));
}

void Form1::Load()
{
    resize(PixelsFromTwips(MainLayout::ClientWidth), PixelsFromTwips(MainLayout::ClientHeight));
    ApplySkin(SkinPath());
    CenterForm(*this);
    MaybeVisitHomePage();
    SplashShow();
    setWindowTitle(QStringLiteral("Tallivorn"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tallivorn.svg")));
    ListView1->setColumnWidthPx(PixelsFromTwips(6300));
    ListView3->setColumnWidthPx(PixelsFromTwips(6300));
    restoreOptions();
    CreateStaticBar();
    TabControl1->setCurrentIndex(m_settings.tabIndex());
}

QString Form1::SkinPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/x/o.cjs");
}

void Form1::ApplySkin(const QString &skinPath)
{
    if (!QFileInfo(skinPath).isFile())
        return;
    SetFaceColors(*this);
    styleFrame2();
    QFile skin(skinPath);
    if (skin.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(skin.readAll()));
}

void Form1::MaybeVisitHomePage()
{
    const double r = m_interaction.randomUnit();
    const int n = int(r * 100) + 1;
    if (n == 7)
        m_interaction.openTarget(HomePage);
}

void Form1::SplashShow()
{
    // No splash picture is installed with the program yet.
}

void Form1::restoreOptions()
{
    const int check1 = m_settings.check1();
    Check1->setTristate(check1 == 2);
    Check1->setCheckState(check1 == 2 ? Qt::PartiallyChecked : check1 == 1 ? Qt::Checked : Qt::Unchecked);
    // Setting "Option1" and then "Option2" on grouped buttons: a selected "Option2" clears
    // "Option1", and two stored "False" leave neither selected.
    const bool option2 = m_settings.option2();
    setOptionButtons(m_settings.option1() && !option2, option2);
}

void Form1::setOptionButtons(bool option1, bool option2)
{
    // Grouped buttons refuse to be all cleared; the group is lifted while they are set.
    Option1->setAutoExclusive(false);
    Option2->setAutoExclusive(false);
    Option1->setChecked(option1);
    Option2->setChecked(option2);
    Option1->setAutoExclusive(true);
    Option2->setAutoExclusive(true);
}

void Form1::CreateStaticBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Standard"), this);
    m_toolBar->setObjectName(QStringLiteral("Standard"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setIconSize(QSize(48, 48));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QFont font = commandBarFont();
    m_toolBar->setFont(font);
    menuBar()->setFont(font);
    for (QMenu *menu : {m1, m9, m155})
        menu->setFont(font);

    const std::pair<int, QString> buttons[] = {
        {AddFilesCommand, QStringLiteral("Add Files")},
        {AddFolderCommand, QStringLiteral("Add Folder")},
        {ClearListCommand, QStringLiteral("Clear List")},
        {StartAnalyzingCommand, QStringLiteral("Start Analyzing")},
    };
    for (const auto &[id, caption] : buttons) {
        QAction *action = m_toolBar->addAction(commandIcon(id), caption);
        action->setData(id);
        action->setObjectName(QStringLiteral("command%1").arg(id));
        connect(action, &QAction::triggered, this, [this, id = id] { dispatchCommand(id); });
    }
    // With the menu bar, the toolbar fits above the tab control's design top of 108 px.
    if (QLayout *buttons = m_toolBar->layout())
        buttons->setContentsMargins(4, 2, 4, 2);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    updateCommandStates();
}

QMenu *Form1::createPopupMenu()
{
    // The toolbar stays; there is nothing to switch on or off.
    return nullptr;
}

QAction *Form1::commandAction(int id) const
{
    if (!m_toolBar)
        return nullptr;
    const QList<QAction *> actions = m_toolBar->actions();
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [id](const QAction *action) { return action->data().toInt() == id; });
    return found == actions.end() ? nullptr : *found;
}

void Form1::dispatchCommand(int id)
{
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
    const bool idle = !m_running;
    for (QAction *action : {m2, m5, m6})
        action->setEnabled(idle);
    for (const int id : {AddFilesCommand, StartAnalyzingCommand, ClearListCommand}) {
        if (QAction *action = commandAction(id))
            action->setEnabled(idle);
    }
    if (QAction *action = commandAction(AddFolderCommand))
        action->setEnabled(false);
    ListView1->setAcceptDrops(idle);
}

// ---- The file list

QStringList Form1::files() const
{
    return m_files->texts();
}

void Form1::AddFiles()
{
    if (m_running)
        return;
    appendFiles(m_interaction.openFileNames(OpenFilesTitle, OpenFilesFilter));
}

void Form1::AddFolder()
{
    // Adding a whole folder tree arrives with the folder walk.
}

void Form1::appendFiles(const QStringList &paths)
{
    if (m_running)
        return;
    m_files->append(paths);
}

void Form1::AddDroppedFiles(const QStringList &paths)
{
    // Until the folder walk exists, a dropped folder is listed like a file.
    appendFiles(paths);
}

void Form1::ClearList()
{
    if (m_running)
        return;
    m_files->clear();
    m_preview->clear();
}

void Form1::ClearSelectedFiles()
{
    if (m_running)
        return;
    std::vector<int> rows;
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    rows.reserve(std::size_t(selected.size()));
    for (const QModelIndex &index : selected)
        rows.push_back(index.row());
    m_files->removeRowsAt(std::move(rows));
}

void Form1::RemoveCurrentFile()
{
    if (m_running)
        return;
    const QModelIndex current = ListView1->currentIndex();
    if (current.isValid())
        m_files->removeRowAt(current.row());
}

// ---- Help

QString Form1::HelpText()
{
    const QString cr2 = QStringLiteral("\r\r");
    return QStringLiteral("This program will:") + cr2 + QStringLiteral("*extract text from a PDF.") + cr2
        + QStringLiteral("This program will not:") + cr2
        + QStringLiteral("*extract an image representing text from a PDF (text within an image within a PDF).")
        + cr2
        + QStringLiteral("Some PDF files are unreadble by all third-party softwares such as this. "
                         "Please try this software before you purchase.");
}

void Form1::Help()
{
    m_interaction.message(HelpText());
}

// ---- The analysis run

void Form1::Start()
{
    if (m_running)
        return;
    {
        RunningFlag running(m_running);
        m_stopRequested = false;
        m_sinceYield.invalidate();
        updateCommandStates();
        AnalysisRun run(*this);
        run.Start();
        setBusy(false);
    }
    updateCommandStates();
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        close();
    }
}

int Form1::fileCount() const
{
    return m_files->count();
}

QString Form1::fileAt(int row) const
{
    if (row < 0 || row >= m_files->count())
        throw RunFailure(QStringLiteral("Index out of bounds"));
    return m_files->text(row);
}

bool Form1::combinedMode() const
{
    return Option1->isChecked();
}

bool Form1::perFileMode() const
{
    return Option2->isChecked();
}

bool Form1::promptForPasswords() const
{
    return Check1->checkState() == Qt::Checked;
}

bool Form1::ignoreCase() const
{
    return Check3->checkState() == Qt::Checked;
}

void Form1::setProgress(int percent)
{
    if (ProgressBar1->value() != percent)
        ProgressBar1->setValue(percent);
}

void Form1::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Form1::yield()
{
    // Handling events costs far more than counting a word; a few dozen times a second keeps
    // the window alive.
    if (m_sinceYield.isValid() && m_sinceYield.elapsed() < 30)
        return;
    QCoreApplication::processEvents();
    m_sinceYield.start();
}

// ---- Closing

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // The run stops at its next look at the flag, removes its files, and closes the window.
        m_stopRequested = true;
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    SaveWindowPlacement(*this, m_settings);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
    emit unloaded();
}

// ---- Layout

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // The client widget moves or resizes whenever the window or the command bars change size.
    if (watched == centralWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        layOutFromWindow();
    return QMainWindow::eventFilter(watched, event);
}

void Form1::layOutFromWindow()
{
    if (isMinimized())
        return;
    const QWidget *client = centralWidget();
    // The command bars take the top of the client area. When they are taller than the room
    // the design leaves them, the design's top band is what is given up.
    m_barsHeight = std::min(client->y(), PixelsFromTwips(MainLayout::TabTop));
    Layout(TwipsFromPixels(client->width()), TwipsFromPixels(client->height() + m_barsHeight));
}

void Form1::Layout(int clientWidth, int clientHeight)
{
    LayOutMainWindow(m_layout, clientWidth, clientHeight);
    placeControls();
}

void Form1::placeControls()
{
    const QPoint belowBars(0, -m_barsHeight);
    TabControl1->setGeometry(pixels(m_layout.tabControl()).translated(belowBars));
    ProgressBar1->setGeometry(pixels(m_layout.progressBar()).translated(belowBars));
    placeTabContents();
    ListView1->setColumnWidthPx(PixelsFromTwips(m_layout.list1ColumnWidth));
    ListView3->setColumnWidthPx(PixelsFromTwips(m_layout.list3ColumnWidth));
}

void Form1::placeTabContents()
{
    // The design places these relative to the tab control; Qt relative to its pages.
    const QPoint offset = -TabControl1->pageOffset();
    ListView1->setGeometry(pixels(m_layout.list1()).translated(offset));
    ListView3->setGeometry(pixels(m_layout.list3()).translated(offset));
    Frame2->setGeometry(pixels(m_layout.frame()).translated(offset));
}
