/*
 * Builds and runs the main window. createControls makes the tab control with its Files and Options
 * pages, the two lists with their models, the option controls and the progress bar, wires them to
 * the settings and hands them to a WindowRunHost. Load then sizes and centres the window, shows
 * the splash and restores the stored options. Start runs an analysis unless a folder walk is under
 * way. closeEvent defers closing while busy, and Start closes the window once the run returns.
 * Layout and the place methods recompute the controls' geometry from the design's twips whenever
 * the client area changes.
 */
#include "Form1.h"

#include "app/EngineOptions.h"
#include "app/OcrOptions.h"
#include "app/Splash.h"
#include "app/TabControl.h"
#include "app/WordOptions.h"
#include "base/ProgramPaths.h"
#include "base/UserInteraction.h"
#include "conversion/Converter.h"
#include "filelist/FileListView.h"
#include "filelist/PreviewRunner.h"
#include "filelist/ReportListView.h"
#include "filelist/TextListModel.h"
#include "widgets/ClientAreaWatcher.h"
#include "widgets/ControlStyle.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QRect pixels(const QRect &twips)
{
    return PixelsFromTwips(twips);
}

int checkValue(Qt::CheckState state)
{
    // Maps Qt's three states to the stored 0, 1 and 2 that AppSettings::check1 accepts.
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Writes "Left", "Top", "Width" and "Height" in twips (outer geometry), each only while the
// window is in the normal state.
void saveWindowPlacement(QWidget &window, AppSettings &settings)
{
    // The member pointer picks one coordinate of frameGeometry, converted to twips; for example,
    // &QRect::width gives the outer width including the frame.
    const auto save = [&](const QString &key, int (QRect::*property)() const) {
        // Checked for each key, so outside the normal state nothing is written and the last normal
        // placement stays stored.
        if (IsNormalState(window))
            settings.setPlacement(key, TwipsFromPixels((window.frameGeometry().*property)()));
    };
    save(QStringLiteral("Left"), &QRect::x);
    save(QStringLiteral("Top"), &QRect::y);
    save(QStringLiteral("Width"), &QRect::width);
    save(QStringLiteral("Height"), &QRect::height);
}

} // namespace

Form1::Form1(UserInteraction &interaction, ResultsSink &results, QWidget *parent)
    : QMainWindow(parent)
    , m_interaction(interaction)
    , m_settings(interaction.settings())
    , m_results(results)
{
    // Controls are made first, since Load restores their states and sizes the lists.
    createControls();
    createMenus();
    Load();
}

Form1::~Form1()
{
    // The override cursor belongs to the whole program; a window going away gives it back.
    setPreviewBusy(false);
}

void Form1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    // Bold Arial 9 is the window's own font; each control is given ControlFont instead.
    setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Needed so the white Window colour actually paints the background.
    setAutoFillBackground(true);

    // The watcher calls Layout with the new client size; the tab control and the progress bar live
    // in its client widget.
    m_clientArea = std::make_unique<ClientAreaWatcher>(*this, MainLayout::TabTop,
                                                       [this](int width, int height) { Layout(width, height); });
    QWidget *client = m_clientArea->client();

    const QFont font = ControlFont();

    TabControl1 = new TabControl(client);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setAccessibleName(QStringLiteral("Files and Options"));
    TabControl1->setFont(font);
    auto *filesPage = new QWidget;
    auto *optionsPage = new QWidget;
    TabControl1->addTab(filesPage, QStringLiteral("Files"));
    TabControl1->addTab(optionsPage, QStringLiteral("Options"));

    // Each list has its own model; the file list's model is also handed to the run host below as
    // its file list.
    m_files = new TextListModel(QStringLiteral("PDF Files"), this);
    m_preview = new TextListModel(
        QStringLiteral("PDF Preview (Click on added PDF file above. This is how the file appears to this software)"),
        this);

    ListView1 = new FileListView(filesPage);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(font);
    ListView1->setModel(m_files);
    ListView1->setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it."));
    ListView1->setAccessibleName(QStringLiteral("PDF Files"));

    ListView3 = new ReportListView(filesPage);
    ListView3->setObjectName(QStringLiteral("ListView3"));
    ListView3->setFont(font);
    ListView3->setModel(m_preview);
    ListView3->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView3->setToolTip(QStringLiteral("Preview"));
    ListView3->setAccessibleName(QStringLiteral("PDF Preview"));

    Frame2 = new QGroupBox(QStringLiteral("Options"), optionsPage);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFont(font);
    // Shared by the four option controls: it names one, sets its font, places it in twips within
    // Frame2 and returns it, so each can be assigned in one line.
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
    Check3 = option(new QCheckBox(QStringLiteral("Ignore letter case when counting duplicate words"), Frame2), "Check3",
                    {240, 1000, 4935, 255});
    Check1 =
        option(new QCheckBox(QStringLiteral("Prompt for password because PDF files are password protected"), Frame2),
               "Check1", {240, 1350, 6375, 255});
    // Fresh defaults, overwritten from the settings by restoreOptions in Load.
    Option1->setChecked(true);
    Check3->setChecked(true);
    wordOptions = new WordOptions(optionsPage, m_settings, m_interaction, WordOptions::InstalledStopLists());
    engineOptions = new EngineOptions(optionsPage, m_settings);
    // Both engines' converters read with the same Tesseract and its data.
    ocrOptions = new OcrOptions(optionsPage, m_settings, [] { return ConverterOcrLanguages(); });

    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));

    // The tab order is set explicitly across both pages and the helpers' controls, ending at the
    // preview list.
    QWidget::setTabOrder(TabControl1, ListView1);
    QWidget::setTabOrder(ListView1, Check1);
    QWidget::setTabOrder(Check1, Option1);
    QWidget::setTabOrder(Option1, Option2);
    QWidget::setTabOrder(Option2, Check3);
    QWidget::setTabOrder(Check3, wordOptions->Check4);
    QWidget::setTabOrder(wordOptions->Check4, engineOptions->Combo1);
    QWidget::setTabOrder(engineOptions->Combo1, wordOptions->List1);
    QWidget::setTabOrder(wordOptions->List1, wordOptions->Command1);
    QWidget::setTabOrder(wordOptions->Command1, wordOptions->Command2);
    QWidget::setTabOrder(wordOptions->Command2, wordOptions->Spin1);
    QWidget::setTabOrder(wordOptions->Spin1, ocrOptions->Check5);
    QWidget::setTabOrder(ocrOptions->Check5, ocrOptions->List2);
    QWidget::setTabOrder(ocrOptions->List2, ListView3);

    // Page contents are re-placed whenever the tab control places its pages, since their offset
    // depends on it.
    connect(TabControl1, &TabControl::pagesPlaced, this, &Form1::placeTabContents);
    // Every change of tab is stored, including one made by Load's setCurrentIndex.
    connect(TabControl1, &QTabWidget::currentChanged, this, [this](int index) { m_settings.setTabIndex(index); });
    connect(ListView1, &FileListView::removeCurrentRequested, this, &Form1::RemoveCurrentFile);
    // Queued: a dropped folder's walk must not keep the drag's source waiting for the drop's end.
    connect(ListView1, &FileListView::filesDropped, this, &Form1::AddDroppedFiles, Qt::QueuedConnection);
    // Any click on the file list asks for a preview; the PreviewRunner reports back through
    // finished.
    connect(ListView1, &FileListView::clickedAnywhere, this, &Form1::ShowPreview);
    m_previewRunner = new PreviewRunner(this);
    connect(m_previewRunner, &PreviewRunner::finished, this, &Form1::showPreviewLines);
    connect(Check1, &QCheckBox::clicked, this, [this] {
        // Once the user has clicked it, the box goes back to two states.
        if (Check1->checkState() != Qt::PartiallyChecked)
            Check1->setTristate(false);
        m_settings.setCheck1(checkValue(Check1->checkState()));
    });
    // Both buttons are saved together on a click of either, so after each click the stored pair
    // matches the group.
    const auto saveOptions = [this] { m_settings.setOptions(Option1->isChecked(), Option2->isChecked()); };
    connect(Option1, &QRadioButton::clicked, this, saveOptions);
    connect(Option2, &QRadioButton::clicked, this, saveOptions);

    // The caption sits on the frame's top line, so the options' design tops (from 20 px) lie
    // inside the frame, clear of the caption.
    SetFrameStyle(*Frame2);
    placeControls();

    // The run host gets the controls it reads at run time, plus a callback that refreshes the
    // command states.
    m_run =
        std::make_unique<WindowRunHost>(WindowRunHost::Controls{m_files, Option1, Option2, Check1, Check3, wordOptions,
                                                                ocrOptions, engineOptions, ProgressBar1},
                                        m_interaction, m_results, [this] { updateCommandStates(); });
}

void Form1::Load()
{
    // The design's client size is set before centring, so CenterForm works on the final size.
    resize(PixelsFromTwips(MainLayout::ClientWidth), PixelsFromTwips(MainLayout::ClientHeight));
    ApplySkin(SkinPath());
    CenterForm(*this);
    MaybeVisitHomePage();
    SplashShow();
    setWindowTitle(QStringLiteral("Tallivorn"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tallivorn.svg")));
    // These are initial column widths; Layout replaces them with the layout's widths through
    // placeControls.
    ListView1->setColumnWidthPx(PixelsFromTwips(6300));
    ListView3->setColumnWidthPx(PixelsFromTwips(6300));
    restoreOptions();
    CreateStaticBar();
    // Done last, once the controls exist; a stored index outside 0 to 1 has already read as 0.
    TabControl1->setCurrentIndex(m_settings.tabIndex());
}

QString Form1::SkinPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/x/o.cjs");
}

void Form1::ApplySkin(const QString &skinPath)
{
    // Without a skin file the window keeps its white palette and gets no style sheet.
    if (!QFileInfo(skinPath).isFile())
        return;
    SetFaceColors(*this);
    // The frame's style sheet names its colour: written again with the face colour.
    SetFrameStyle(*Frame2);
    QFile skin(skinPath);
    // A file that exists but cannot be opened still gets the face colours, only no style sheet.
    if (skin.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(skin.readAll()));
}

void Form1::MaybeVisitHomePage()
{
    const double r = m_interaction.randomUnit();
    // With r in [0, 1), n runs from 1 to 100, so only one value in the hundred opens the home
    // page.
    const int n = int(r * 100) + 1;
    if (n == 7)
        m_interaction.openTarget(HomePage);
}

void Form1::SplashShow()
{
    Splash splash(m_settings, ProgramPaths::DataFolder(QStringLiteral("Splash")));
    splash.SplashShow();
}

void Form1::restoreOptions()
{
    const int check1 = m_settings.check1();
    // Tristate is turned on only for a stored 2, so a stored 0 or 1 gives an ordinary two-state
    // box.
    Check1->setTristate(check1 == 2);
    Check1->setCheckState(check1 == 2 ? Qt::PartiallyChecked : check1 == 1 ? Qt::Checked : Qt::Unchecked);
    // Setting "Option1" and then "Option2" on grouped buttons: a selected "Option2" clears
    // "Option1", and two stored "False" leave neither selected.
    const bool option2 = m_settings.option2();
    // Stored True and True give Option1 cleared and Option2 selected; True and False select
    // Option1.
    setOptionButtons(m_settings.option1() && !option2, option2);
    wordOptions->restore();
    ocrOptions->restore();
    engineOptions->restore();
}

void Form1::setOptionButtons(bool option1, bool option2)
{
    // Grouped buttons refuse to be all cleared; the group is lifted while they are set.
    Option1->setAutoExclusive(false);
    Option2->setAutoExclusive(false);
    Option1->setChecked(option1);
    Option2->setChecked(option2);
    // Regrouped afterwards, so the user's clicks are exclusive again.
    Option1->setAutoExclusive(true);
    Option2->setAutoExclusive(true);
}

// ---- The analysis run

void Form1::Start()
{
    // No run starts while a folder walk is in progress.
    if (m_walking)
        return;
    m_run->run();
    // Set by closeEvent while the run was busy; the deferred close happens now that the run has
    // returned.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        close();
    }
}

// ---- Closing

void Form1::closeEvent(QCloseEvent *event)
{
    if (isBusy()) {
        // The run or the walk stops at its next look at the flag, and the window closes then.
        if (m_run->isRunning())
            m_run->requestStop();
        // Set whether or not a walk is running; a walk, if any, sees it at its next check.
        m_stopWalk = true;
        m_closeAfterRun = true;
        // Ignored, so the window stays open until the run or the walk has stopped.
        event->ignore();
        return;
    }
    // The placement is written only on a real close, after the busy check.
    saveWindowPlacement(*this, m_settings);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Every other visible top-level window is closed along with the main one before the close
        // is accepted.
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
    // Emitted only once the close has been accepted.
    emit unloaded();
}

// ---- Layout

void Form1::Layout(int clientWidth, int clientHeight)
{
    // LayOutMainWindow fills m_layout from the client size, and placeControls and placeTabContents
    // then read it.
    LayOutMainWindow(m_layout, clientWidth, clientHeight);
    placeControls();
}

void Form1::placeControls()
{
    // The tab control and the progress bar are placed in client coordinates; the page contents are
    // placed through placeTabContents.
    TabControl1->setGeometry(m_clientArea->pixelsBelowBars(m_layout.tabControl()));
    ProgressBar1->setGeometry(m_clientArea->pixelsBelowBars(m_layout.progressBar()));
    placeTabContents();
    ListView1->setColumnWidthPx(PixelsFromTwips(m_layout.list1ColumnWidth));
    ListView3->setColumnWidthPx(PixelsFromTwips(m_layout.list3ColumnWidth));
}

void Form1::placeTabContents()
{
    // The design places these relative to the tab control; Qt relative to its pages.
    const QPoint offset = -TabControl1->pageOffset();
    // If a page sits at (2, 25) in the tab control, the offset (-2, -25) moves each design
    // rectangle into page coordinates.
    ListView1->setGeometry(pixels(m_layout.list1()).translated(offset));
    ListView3->setGeometry(pixels(m_layout.list3()).translated(offset));
    Frame2->setGeometry(pixels(m_layout.frame()).translated(offset));
    // The word and OCR helpers also get the frame width; the engine chooser takes only the offset,
    // its twips being fixed.
    wordOptions->place(offset, m_layout.frameWidth);
    ocrOptions->place(offset, m_layout.frameWidth);
    engineOptions->place(offset);
}
