/*
 * Qt Test cases that drive the main window and its results window through Form1Fixture, one fresh
 * fixture per test. Each fixture brings its own temporary INI store and scripted interaction, so
 * dialogs, messages, random draws and opened targets are recorded instead of shown, and a test can
 * queue answers before start(). The tests check look and captions, the menu and toolbar trees,
 * command dispatch by numeric id, the layout in twips, options read from the store at start and
 * written on each change, shutdown, yielding, the busy pointer and an optional screenshot. A slot
 * ending in _data supplies the rows for the slot of the same name.
 */
#include "Form1Fixture.h"

#include "app/MainLayout.h"
#include "app/TabControl.h"
#include "app/WordOptions.h"
#include "filelist/FileListView.h"
#include "filelist/ReportListView.h"
#include "filelist/TextListModel.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

using Kind = ScriptedInteraction::Kind;

// QTEST_MAIN runs each private slot as a test; a slot named X_data is called first to build the
// rows that X then reads with QFETCH.
class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void startsAtDesignSizeCentredAndWhite();
    void fontsAndCaptions();
    void everyControlHasAnAccessibleName();
    void menuTree_data();
    void menuTree();
    void menuBarTitlesAndNoShortcuts();
    void toolbar();
    void dispatchById_data();
    void dispatchById();
    void unknownIdsDoNothing_data();
    void unknownIdsDoNothing();
    void optionsMenuSelectsTabs();
    void layoutAtDesignSize();
    void layoutWithTooLittleHeight();
    void layoutFollowsResize();
    void homePageOnlyWhenDrawGivesSeven_data();
    void homePageOnlyWhenDrawGivesSeven();
    void helpMessage();
    void aboutNamesTheLicence();
    void skinFile();
    void firstStartDefaults();
    void storedOptions_data();
    void storedOptions();
    void clicksWriteAtOnceAndSurviveRestart();
    void storedGreyPasswordBox();
    void wordOptionsAreStoredAndReachTheRun();
    void placementOnlyInNormalState();
    void exitEndsProgramAndClosesOtherWindows();
    void yieldsByTimeNotByCall();
    void busyPointerStaysBalanced();
    void screenshot();
};

// 920 x 645 px and the twips in the comment match at 15 twips per pixel: 920 x 15 = 13800 and 645
// x 15 = 9675.
void Form1Test::startsAtDesignSizeCentredAndWhite()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    QCOMPARE(form.size(), QSize(920, 645)); // 13800 x 9675 twips
    QCOMPARE(form.windowTitle(), QStringLiteral("Tallivorn"));
    QVERIFY(!form.windowIcon().isNull());
    // Centred before it was shown, when the frame around it was not yet known.
    const QRect screen = form.screen()->availableGeometry();
    // Three pixels of slack on each axis allow for rounding when the frame is split around the
    // centre.
    QVERIFY(qAbs(form.frameGeometry().center().x() - screen.center().x()) <= 3);
    QVERIFY(qAbs(form.frameGeometry().center().y() - screen.center().y()) <= 3);
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form.styleSheet().isEmpty());
}

// Only controls that can take focus are checked, and child windows are skipped because they belong
// to neither window's tab order.
void Form1Test::everyControlHasAnAccessibleName()
{
    // What a screen reader says for each control that takes the keyboard, in both windows.
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    // The results window gets a two-column table first, so its controls are checked with that
    // table in place.
    fixture.results().resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    for (QWidget *window : {static_cast<QWidget *>(&form), static_cast<QWidget *>(&fixture.results())}) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (control->focusPolicy() == Qt::NoFocus || control->isWindow())
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            // On failure the message names the window, the control and its class, so the unnamed
            // control can be found.
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(window->objectName() + "/" + control->objectName() + " "
                                + control->metaObject()->className()));
        }
    }
}

// The window keeps Arial 9 bold while the listed controls carry their own Calibri 11.25 bold, so
// the two fonts are checked apart.
void Form1Test::fontsAndCaptions()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    QCOMPARE(form.font().family(), QStringLiteral("Arial"));
    QCOMPARE(form.font().pointSize(), 9);
    QVERIFY(form.font().bold());
    const QList<QWidget *> texted = {form.TabControl1, form.ListView1, form.ListView3, form.Frame2,
                                     form.Option1,     form.Option2,   form.Check3,    form.Check1};
    for (QWidget *control : texted) {
        QCOMPARE(control->font().family(), QStringLiteral("Calibri"));
        // 11.25 is compared as an exact double, which works because it is a binary fraction.
        QCOMPARE(control->font().pointSizeF(), 11.25);
        QVERIFY(control->font().bold());
    }
    QCOMPARE(form.TabControl1->count(), 2);
    QCOMPARE(form.TabControl1->tabText(0), QStringLiteral("Files"));
    QCOMPARE(form.TabControl1->tabText(1), QStringLiteral("Options"));
    QCOMPARE(form.Frame2->title(), QStringLiteral("Options"));
    QCOMPARE(form.Option1->text(), QStringLiteral("Give one count for all PDF files"));
    QCOMPARE(form.Option2->text(), QStringLiteral("Give separate counts for each PDF file"));
    QCOMPARE(form.Check3->text(), QStringLiteral("Ignore letter case when counting duplicate words"));
    QCOMPARE(form.Check1->text(), QStringLiteral("Prompt for password because PDF files are password protected"));
    QCOMPARE(form.ListView1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PDF Files"));
    QCOMPARE(form.ListView3->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("PDF Preview (Click on added PDF file above. This is how the file appears to this "
                            "software)"));
    QCOMPARE(form.ListView1->toolTip(), QStringLiteral("Drag and drop files here. Double-click item to remove it."));
    QCOMPARE(form.ListView3->toolTip(), QStringLiteral("Preview"));
    QCOMPARE(form.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(form.ProgressBar1->minimum(), 0);
    QCOMPARE(form.ProgressBar1->maximum(), 100);
    // The options stand one under another inside the frame, at their design places.
    QCOMPARE(form.Option1->geometry(), QRect(16, 20, 257, 17));
    QCOMPARE(form.Option2->geometry().top(), 43);
    QCOMPARE(form.Check3->geometry().top(), 67);
    QCOMPARE(form.Check1->geometry(), QRect(16, 90, 425, 17));
}

// Each row gives a menu's objectName, the objectNames of its actions in order, and their captions;
// separators have names too.
void Form1Test::menuTree_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");

    // "-" is a separator line.
    QTest::newRow("File") << "m1" << QStringList{"m2", "m3", "m4", "m5", "m6", "m7", "m8"}
                          << QStringList{"A&dd Files",      "Add &Folder", "-",    "Clear Selected Files",
                                         "Clear All Files", "-",           "&Exit"};
    // The Options menu has no separator, so names and captions are paired one to one.
    QTest::newRow("Options") << "m9" << QStringList{"m10", "m12"} << QStringList{"Show Files Tab", "Show Options Tab"};
    // The Help menu's objectName is "m155", not the next number after "m9".
    QTest::newRow("Help") << "m155" << QStringList{"m15", "m16", "m17", "m18", "m19", "m20", "m21"}
                          << QStringList{"Help", "Load Sample/Example Files", "Watch Old Demo Video", "-",
                                         "FAQ",  "Visit Orvandel Main Page",  "About Tallivorn"};
}

void Form1Test::menuTree()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);

    Form1Fixture fixture;
    Form1 &form = fixture.start();
    const QMenu *found = form.menuBar()->findChild<QMenu *>(menu);
    QVERIFY(found);
    const QList<QAction *> actions = found->actions();
    // The sizes are compared first so that indexing names and captions by i stays in range.
    QCOMPARE(actions.size(), names.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->objectName(), names[i]);
        if (captions[i] == QLatin1String("-")) {
            QVERIFY(actions[i]->isSeparator());
        } else {
            QVERIFY(!actions[i]->isSeparator());
            QCOMPARE(actions[i]->text(), captions[i]);
        }
        // An ampersand in a caption gives only a mnemonic; no action may carry a key shortcut.
        QVERIFY2(actions[i]->shortcut().isEmpty(), qPrintable(names[i]));
    }
}

void Form1Test::menuBarTitlesAndNoShortcuts()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    QStringList titles;
    for (const QAction *action : form.menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles, QStringList({"&File", "&Options", "&Help"}));
    // findChildren reaches every action of the window, including toolbar actions, not only the
    // menu entries.
    for (const QAction *action : form.findChildren<QAction *>())
        QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->text()));
    // Every command can be chosen.
    for (const QAction *now : {form.m2, form.m3, form.m5, form.m6, form.m8, form.m10, form.m12, form.m15, form.m16,
                               form.m17, form.m19, form.m20, form.m21})
        QVERIFY2(now->isEnabled(), qPrintable(now->text()));
}

void Form1Test::toolbar()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    // Exactly one toolbar may exist, so first() is the one under test.
    const QList<QToolBar *> bars = form.findChildren<QToolBar *>();
    QCOMPARE(bars.size(), 1);
    QToolBar *bar = bars.first();
    QCOMPARE(bar->objectName(), QStringLiteral("Standard"));
    QCOMPARE(form.toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(bar->iconSize(), QSize(48, 48));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(bar->font().family(), QStringLiteral("Calibri"));
    QCOMPARE(bar->font().pointSize(), 11);

    QStringList captions;
    QList<int> ids;
    for (QAction *action : bar->actions()) {
        captions << action->text();
        // Each toolbar action keeps its command id in data(), the same number dispatchCommand()
        // takes.
        ids << action->data().toInt();
        // Each icon draws something at 48 x 48: the resource and the SVG reader are there.
        const QImage image = action->icon().pixmap(48, 48).toImage();
        QCOMPARE(image.size(), QSize(48, 48));
        // A non-transparent centre pixel shows that the icon really drew at 48 x 48 and is not an
        // empty pixmap.
        QVERIFY2(qAlpha(image.pixel(24, 24)) > 0, qPrintable(action->text()));
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        QVERIFY(button);
        // The button must be at least as wide as its caption, so the text under the icon is not
        // clipped.
        QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(action->text()),
                 qPrintable(action->text()));
    }
    QCOMPARE(captions, QStringList({"Add Files", "Add Folder", "Clear List", "Start Analyzing"}));
    // The ids do not follow button order: "Clear List" is 1003 and "Start Analyzing" is 1002.
    QCOMPARE(ids, QList<int>({1000, 1001, 1003, 1002}));
    // commandAction() looks actions up by the same id that is held in data().
    QVERIFY(form.commandAction(1001)->isEnabled());
    QVERIFY(form.commandAction(1000)->isEnabled());
    // The menu bar and the toolbar together fit above the tab control's design top, 108 px.
    QVERIFY2(form.centralWidget()->y() <= 108, qPrintable(QString::number(form.centralWidget()->y())));
}

// Each row gives a command id, the file list expected after it runs, and the kind of the single
// prompt it shows, with "" meaning none.
void Form1Test::dispatchById_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QString>("shown");

    const QStringList listed{"/pdf/a.pdf", "/pdf/b.pdf"};
    // The open dialog returns the one queued name, which is appended after the two files already
    // listed.
    QTest::newRow("1000 Add Files") << 1000 << (listed + QStringList{"/picked/c.pdf"}) << "open";
    QTest::newRow("1001 Add Folder") << 1001 << listed << "input"; // cancelled at the prompt
    // Clear List empties the list without asking.
    QTest::newRow("1003 Clear List") << 1003 << QStringList{} << "";
    // Help shows one message and leaves the list alone.
    QTest::newRow("1004 Help") << 1004 << listed << "message";
}

void Form1Test::dispatchById()
{
    QFETCH(int, id);
    QFETCH(QStringList, filesAfter);
    QFETCH(QString, shown);

    Form1Fixture fixture;
    // The queued name waits in the scripted seam; only the Add Files row takes it.
    fixture.interaction().queueOpenFileNames({"/picked/c.pdf"});
    Form1 &form = fixture.start();
    form.appendFiles({"/pdf/a.pdf", "/pdf/b.pdf"});
    // clearRecords() drops whatever start() and appendFiles() left in the records, so prompts()
    // afterwards holds only what the command did.
    fixture.interaction().clearRecords();

    form.dispatchCommand(id);

    QCOMPARE(form.files(), filesAfter);
    const auto prompts = fixture.interaction().prompts();
    if (shown.isEmpty()) {
        QVERIFY(prompts.isEmpty());
    } else {
        QCOMPARE(prompts.size(), 1);
        // The row's text is mapped to the prompt kind: "open", "input", or a message for anything
        // else.
        QCOMPARE(prompts[0].kind, shown == QLatin1String("open")    ? Kind::OpenFiles
                                  : shown == QLatin1String("input") ? Kind::Input
                                                                    : Kind::Message);
    }
}

void Form1Test::unknownIdsDoNothing_data()
{
    QTest::addColumn<int>("id");
    // The ids surround the known range, 999 below it and 1005 just after Help's 1004, plus 0, -1
    // and 1012; addRow names each row by its number.
    for (const int id : {999, 1005, 0, -1, 1012})
        QTest::addRow("%d", id) << id;
}

void Form1Test::unknownIdsDoNothing()
{
    QFETCH(int, id);
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    form.appendFiles({"/pdf/a.pdf"});
    // An unknown id must neither change the list nor prompt.
    form.dispatchCommand(id);
    QCOMPARE(form.files(), QStringList{"/pdf/a.pdf"});
    QVERIFY(fixture.interaction().prompts().isEmpty());
}

void Form1Test::optionsMenuSelectsTabs()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    // Show Options Tab selects index 1 and writes it to the store at once as "1"; Show Files Tab
    // then writes "0".
    form.m12->trigger();
    QCOMPARE(form.TabControl1->currentIndex(), 1);
    QCOMPARE(fixture.stored("TabControl1"), QStringLiteral("1"));
    form.m10->trigger();
    QCOMPARE(form.TabControl1->currentIndex(), 0);
    QCOMPARE(fixture.stored("TabControl1"), QStringLiteral("0"));
}

void Form1Test::layoutAtDesignSize()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    // The layout counts the command bars into the client area, as the design does.
    const MainLayout &layout = form.layoutTwips();
    QCOMPARE(layout.tabWidth, 13560);
    QCOMPARE(layout.tabHeight, 7415);
    QCOMPARE(layout.list1Height, 4785);
    QCOMPARE(layout.list3Top, 5365);
    QCOMPARE(layout.progressTop, 9165);

    // inWindow maps a widget to window coordinates and inTab maps it to the tab control, each
    // keeping its size.
    const auto inWindow = [&form](QWidget *widget) {
        return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
    };
    const auto inTab = [&form](QWidget *widget) {
        return QRect(widget->mapTo(form.TabControl1, QPoint(0, 0)), widget->size());
    };
    // The tab control's top of 108 px is the bound that the toolbar test allows for the menu bar
    // and toolbar.
    QCOMPARE(inWindow(form.TabControl1), QRect(8, 108, 904, 494));
    QCOMPARE(inWindow(form.ProgressBar1), QRect(8, 611, 904, 27));
    QCOMPARE(inTab(form.ListView1), QRect(16, 32, 872, 319));
    QCOMPARE(inTab(form.ListView3), QRect(16, 358, 872, 127));
    QCOMPARE(form.ListView1->columnWidth(0), 839); // (13080 - 500) twips
    // Both lists are 872 px wide, which is 13080 twips, and 12580 / 15 rounds to 839, so the
    // columns match.
    QCOMPARE(form.ListView3->columnWidth(0), 839);
    form.TabControl1->setCurrentIndex(1);
    // The frame is on the Options tab, so it is measured only after that tab is current.
    QCOMPARE(inTab(form.Frame2), QRect(16, 28, 872, 118));
    // The progress bar ends 7 px above the bottom of the window.
    QCOMPARE(form.height() - inWindow(form.ProgressBar1).bottom() - 1, 7);
}

void Form1Test::layoutWithTooLittleHeight()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    // The file list's height is kept beforehand, because the call below must leave it as it was.
    const int list1Height = form.ListView1->height();

    // Layout() takes twips: 9000 x 2400 is 600 x 160 px.
    form.Layout(9000, 2400);

    // The tab control gets 140 twips; the file list's negative height is skipped and the
    // steps after it still run.
    QCOMPARE(form.TabControl1->height(), 9);
    QCOMPARE(form.ListView1->height(), list1Height);
    // 600 - 48 = 552 px, the same margins as in the resize test: 1200 - 16 - 32.
    QCOMPARE(form.ListView1->width(), 552);
    // (552 x 15 - 500) / 15 = 7780 / 15 ≈ 519.
    QCOMPARE(form.ListView1->columnWidth(0), 519);
    // The preview keeps its design height of 127 px.
    QCOMPARE(form.ListView3->height(), 127);
    // The progress bar's top sits 510 twips above the height, as at design size, where 9675 - 510
    // = 9165; here 2400 - 510 = 1890 twips, 126 px.
    QCOMPARE(form.ProgressBar1->mapTo(&form, QPoint(0, 0)).y(), 126); // 1890 twips
    // 600 - 16 = 584 px, the window width less the two 8 px margins.
    QCOMPARE(form.ProgressBar1->width(), 584);
}

void Form1Test::layoutFollowsResize()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    form.resize(1200, 800);
    // QTRY_COMPARE waits because a shown window receives its resize through the event loop.
    QTRY_COMPARE(form.TabControl1->width(), 1200 - 16);
    // 800 x 15 = 12000, and 12000 - 2260 = 9740; the same rule gives 9675 - 2260 = 7415 at design
    // size.
    QCOMPARE(form.layoutTwips().tabHeight, 800 * 15 - 2260);
    // The bar's bottom lands 7 px above the window's bottom, as at design size.
    QCOMPARE(form.ProgressBar1->mapTo(&form, QPoint(0, 0)).y() + form.ProgressBar1->height(), 800 - 7);
    QCOMPARE(form.ListView1->width(), 1200 - 16 - 32);
}

// Each row's name gives the draw that r turns into, a whole number from 1 to 100: r x 100 with the
// fraction dropped, plus one, as 0.0699 becomes 6.99, then 6, then 7.
void Form1Test::homePageOnlyWhenDrawGivesSeven_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<bool>("opens");
    QTest::newRow("0.06 gives 7") << 0.06 << true;
    QTest::newRow("0.0699 gives 7") << 0.0699 << true;
    // 0.07 x 100 comes out at or just above 7, so the draw is 8 and nothing opens.
    QTest::newRow("0.07 gives 8") << 0.07 << false;
    QTest::newRow("0.0599 gives 6") << 0.0599 << false;
    QTest::newRow("0 gives 1") << 0.0 << false;
    QTest::newRow("0.9999 gives 100") << 0.9999 << false;
}

void Form1Test::homePageOnlyWhenDrawGivesSeven()
{
    QFETCH(double, r);
    QFETCH(bool, opens);
    Form1Fixture fixture;
    // The value is queued before start() because the draw happens while the window is built.
    fixture.interaction().queueRandom(r);
    fixture.start();
    // Every start draws exactly once, whether or not the draw opens the page.
    QCOMPARE(fixture.interaction().randomDraws(), 1);
    QCOMPARE(fixture.interaction().openedTargets(),
             opens ? QStringList{"https://www.orvandel.example/"} : QStringList{});
}

void Form1Test::helpMessage()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    form.m15->trigger();
    const auto messages = fixture.interaction().prompts(Kind::Message);
    QCOMPARE(messages.size(), 1);
    // Paragraphs are split by bare "\r" pairs, and the text is compared verbatim, its spelling
    // included.
    QCOMPARE(messages[0].text,
             QStringLiteral("This program will:\r\r*extract text from a PDF.\r\rThis program will not:\r\r"
                            "*extract an image representing text from a PDF (text within an image within a PDF)."
                            "\r\rSome PDF files are unreadble by all third-party softwares such as this. Please "
                            "try this software before you purchase."));
    QVERIFY(messages[0].caption.isEmpty()); // the program's name
    QCOMPARE(messages[0].icon, UserInteraction::Icon::None);
}

void Form1Test::aboutNamesTheLicence()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    form.m21->trigger();
    const auto messages = fixture.interaction().prompts(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].caption, QStringLiteral("About Tallivorn"));
    QCOMPARE(messages[0].icon, UserInteraction::Icon::None);
    // Splitting on "\r\r" must give exactly three paragraphs: name and version, purpose, licence.
    const QStringList paragraphs = messages[0].text.split(QStringLiteral("\r\r"));
    QCOMPARE(paragraphs.size(), 3);
    // PROJECT_VERSION is a string-literal macro joined to "Tallivorn " at compile time.
    QCOMPARE(paragraphs[0], QStringLiteral("Tallivorn " PROJECT_VERSION));
    QCOMPARE(paragraphs[1], QStringLiteral("Counts the words, lines and characters in PDF files."));
    QCOMPARE(paragraphs[2],
             QStringLiteral("Tallivorn is free software under the GNU General Public License, version 3 or later "
                            "(GPL-3.0-or-later), and comes with NO WARRANTY, to the extent permitted by law. "
                            "The licence: https://gnu.org/licenses/gpl.html"));
    // The menu command and the box do not touch the file list.
    QVERIFY(form.files().isEmpty());
}

void Form1Test::skinFile()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    // A skin file that does not exist leaves the white window and the empty style sheet as they
    // were.
    form.ApplySkin(fixture.path("missing/o.cjs"));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form.styleSheet().isEmpty());

    const QString skin = fixture.path("o.cjs");
    const QByteArray sheet = "QProgressBar { border: 1px solid #336699; }";
    // The skin is written into the fixture's temporary folder, so it goes when the fixture does.
    QFile file(skin);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(sheet);
    file.close();
    form.ApplySkin(skin);
    // Once a skin is read, the window and the option controls take the application palette's
    // button colour as their background.
    const QColor face = QApplication::palette().color(QPalette::Button);
    QCOMPARE(form.palette().color(QPalette::Window), face);
    for (QWidget *control : QList<QWidget *>{form.Option1, form.Option2, form.Check1, form.Check3, form.Frame2}) {
        QCOMPARE(control->palette().color(QPalette::Window), face);
        QVERIFY(control->autoFillBackground() || control == form.Frame2); // the frame fills itself
    }
    // The style sheet is the file's bytes read as UTF-8, unchanged.
    QCOMPARE(form.styleSheet(), QString::fromUtf8(sheet));
}

void Form1Test::firstStartDefaults()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    QCOMPARE(form.TabControl1->currentIndex(), 0);
    QVERIFY(form.Option1->isChecked());
    QVERIFY(!form.Option2->isChecked());
    QCOMPARE(form.Check1->checkState(), Qt::Unchecked);
    QCOMPARE(form.Check3->checkState(), Qt::Checked);
    QVERIFY(form.files().isEmpty());
    // Starting reads the store and writes nothing.
    for (const char *key : {"Check1", "Option1", "Option2", "TabControl1", "Left"})
        QCOMPARE(fixture.stored(key), QStringLiteral("<none>"));
}

// Each row stores texts under keys before start, then names the expected tab, both option states
// and the password box, where 1 means checked.
void Form1Test::storedOptions_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("option1");
    QTest::addColumn<bool>("option2");
    QTest::addColumn<int>("check1");

    QTest::newRow("Options tab") << QStringList{"TabControl1"} << QStringList{"1"} << 1 << true << false << 0;
    QTest::newRow("options swapped") << QStringList{"Option1", "Option2"} << QStringList{"False", "True"} << 0 << false
                                     << true << 0;
    QTest::newRow("password box") << QStringList{"Check1"} << QStringList{"1"} << 0 << true << false << 1;
    // The true and false words are read without regard to letter case.
    QTest::newRow("any letter case") << QStringList{"Option1", "Option2"} << QStringList{"false", "TRUE"} << 0 << false
                                     << true << 0;
    // When both options are stored true, the second is applied last and is the one left checked.
    QTest::newRow("both true: the second wins")
        << QStringList{"Option1", "Option2"} << QStringList{"True", "True"} << 0 << false << true << 0;
    // With both stored false, neither option is checked, so the stored values are applied as they
    // are.
    QTest::newRow("both false: neither") << QStringList{"Option1", "Option2"} << QStringList{"False", "False"} << 0
                                         << false << false << 0;
    // An unusable tab, an unknown word, an empty text and "yes" each fall back to their default:
    // tab 0, Option1, and the password box unchecked.
    QTest::newRow("garbage falls back to defaults")
        << QStringList{"TabControl1", "Option1", "Option2", "Check1"} << QStringList{"Options", "maybe", "", "yes"} << 0
        << true << false << 0;
}

void Form1Test::storedOptions()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, texts);
    QFETCH(int, tab);
    QFETCH(bool, option1);
    QFETCH(bool, option2);
    QFETCH(int, check1);

    Form1Fixture fixture;
    // Everything is stored before start(), because the window reads the store only while it is
    // built.
    for (int i = 0; i < keys.size(); ++i)
        fixture.store(keys[i], texts[i]);
    Form1 &form = fixture.start();
    QCOMPARE(form.TabControl1->currentIndex(), tab);
    QCOMPARE(form.Option1->isChecked(), option1);
    QCOMPARE(form.Option2->isChecked(), option2);
    // The state is compared as an int, with 1 in the row meaning Qt::Checked and anything else
    // Qt::Unchecked.
    QCOMPARE(int(form.Check1->checkState()), check1 == 1 ? int(Qt::Checked) : int(Qt::Unchecked));
    // No row stores Check3, and it is checked at start.
    QVERIFY(form.Check3->isChecked());
}

void Form1Test::clicksWriteAtOnceAndSurviveRestart()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();

    // The Options tab is made current so the option controls are visible and take the clicks.
    form.TabControl1->setCurrentIndex(1);
    QTest::mouseClick(form.Option2, Qt::LeftButton);
    QVERIFY(form.Option2->isChecked());
    // One click writes both options, as "False" and "True" words.
    QCOMPARE(fixture.stored("Option1"), QStringLiteral("False"));
    QCOMPARE(fixture.stored("Option2"), QStringLiteral("True"));
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    // The password box is written as a number, "1".
    QCOMPARE(fixture.stored("Check1"), QStringLiteral("1"));
    QTest::mouseClick(form.Check3, Qt::LeftButton);
    QVERIFY(!form.Check3->isChecked());
    // Unchecking the letter-case box writes nothing.
    QCOMPARE(fixture.stored("Check3"), QStringLiteral("<none>"));

    // A click on the already selected option writes both again.
    QTest::mouseClick(form.Option2, Qt::LeftButton);
    QCOMPARE(fixture.stored("Option2"), QStringLiteral("True"));

    // The tab bar's own click writes the tab.
    QTest::mouseClick(form.TabControl1->tabBar(), Qt::LeftButton, {}, form.TabControl1->tabBar()->tabRect(0).center());
    // Tabs are stored as their index.
    QCOMPARE(fixture.stored("TabControl1"), QStringLiteral("0"));
    QTest::mouseClick(form.TabControl1->tabBar(), Qt::LeftButton, {}, form.TabControl1->tabBar()->tabRect(1).center());
    QCOMPARE(fixture.stored("TabControl1"), QStringLiteral("1"));

    // restart() opens a hidden window on the same INI file, so everything below comes back from
    // the store.
    Form1 &next = fixture.restart();
    QCOMPARE(next.TabControl1->currentIndex(), 1);
    QVERIFY(next.Option2->isChecked());
    QVERIFY(!next.Option1->isChecked());
    QCOMPARE(next.Check1->checkState(), Qt::Checked);
    QVERIFY(next.Check3->isChecked()); // checked again at every start

    // The restarted window is shown by hand so the clicks below reach it.
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QTest::mouseClick(next.Option1, Qt::LeftButton);
    QCOMPARE(fixture.stored("Option1"), QStringLiteral("True"));
    QCOMPARE(fixture.stored("Option2"), QStringLiteral("False"));
    QTest::mouseClick(next.Check1, Qt::LeftButton);
    // Unchecking writes "0".
    QCOMPARE(fixture.stored("Check1"), QStringLiteral("0"));
}

void Form1Test::storedGreyPasswordBox()
{
    Form1Fixture fixture;
    // "2" restores the grey, partly checked state.
    fixture.store("Check1", "2");
    Form1 &form = fixture.startShown();
    QCOMPARE(form.Check1->checkState(), Qt::PartiallyChecked);
    // The grey state does not count as asking for passwords.
    QVERIFY(!form.runHost().promptForPasswords());
    form.TabControl1->setCurrentIndex(1);
    // A click leaves the grey state for good: checked, then unchecked, never grey again.
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    // The first click turns grey into checked, and the store gets "1", never "2".
    QCOMPARE(form.Check1->checkState(), Qt::Checked);
    QCOMPARE(fixture.stored("Check1"), QStringLiteral("1"));
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    QCOMPARE(form.Check1->checkState(), Qt::Unchecked);
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    QCOMPARE(form.Check1->checkState(), Qt::Checked);
    QCOMPARE(fixture.stored("Check1"), QStringLiteral("1"));
}

// "Count words in every language" and what the table leaves out come back from the store,
// reach the run's options and are written at once when changed.
void Form1Test::wordOptionsAreStoredAndReachTheRun()
{
    Form1Fixture fixture;
    // All three word options are stored before the start that reads them.
    fixture.store("Unicode", "1");
    fixture.store("StopList", "/home/ann/lists/common words.txt");
    fixture.store("MinLength", "3");
    Form1 &form = fixture.startShown();
    // wordOptions is a pointer on the form; the reference is used throughout the test.
    WordOptions &words = *form.wordOptions;
    QVERIFY(words.Check4->isChecked());
    QVERIFY(form.runHost().countOptions().unicodeWords);
    // leaveOut() compares as one braced value: an empty first part, the stored stop list as its
    // only file, and the minimum length 3.
    QCOMPARE(words.leaveOut(), (WordFilterChoice{{}, {"/home/ann/lists/common words.txt"}, 3}));
    // The label shows only the file's name, not its folder.
    QCOMPARE(words.Label7->text(), QStringLiteral("common words.txt"));

    form.TabControl1->setCurrentIndex(1);
    QTest::mouseClick(words.Check4, Qt::LeftButton);
    // Unchecking writes "0" and the run's options follow at once.
    QCOMPARE(fixture.stored("Unicode"), QStringLiteral("0"));
    QVERIFY(!form.runHost().countOptions().unicodeWords);
    // The name is queued before the click, because Command1 opens the file dialog.
    fixture.interaction().queueOpenFileNames({"/srv/stop.txt"});
    QTest::mouseClick(words.Command1, Qt::LeftButton);
    QCOMPARE(fixture.stored("StopList"), QStringLiteral("/srv/stop.txt"));
    QCOMPARE(words.Label7->text(), QStringLiteral("stop.txt"));
    // Cancelling the dialog keeps the file; "No file" drops it.
    QTest::mouseClick(words.Command1, Qt::LeftButton);
    // Nothing is queued for this second click, so the dialog cancels and the earlier file stays.
    QCOMPARE(words.leaveOut().stopListFiles, QStringList{"/srv/stop.txt"});
    QTest::mouseClick(words.Command2, Qt::LeftButton);
    // "No file" stores an empty string rather than removing the key.
    QCOMPARE(fixture.stored("StopList"), QString());
    // setValue() is used instead of a click; the change alone writes the new length.
    words.Spin1->setValue(5);
    QCOMPARE(fixture.stored("MinLength"), QStringLiteral("5"));

    Form1 &again = fixture.restart(true);
    // The empty stored stop list comes back as no files, and the length comes back as 5.
    QCOMPARE(again.wordOptions->leaveOut(), (WordFilterChoice{{}, {}, 5}));
    QVERIFY(!again.wordOptions->Check4->isChecked());
}

void Form1Test::placementOnlyInNormalState()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    form.move(150, 90);
    // QTRY_COMPARE waits because the window system may apply the move later.
    QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(150, 90));
    const QRect outer = form.frameGeometry();
    form.m8->trigger(); // "&Exit"
    QVERIFY(!form.isVisible());
    // The frame is stored in twips, pixels x 15; a left edge at 150 px is stored as 2250.
    QCOMPARE(fixture.stored("Left"), QString::number(outer.x() * 15));
    QCOMPARE(fixture.stored("Top"), QString::number(outer.y() * 15));
    QCOMPARE(fixture.stored("Width"), QString::number(outer.width() * 15));
    QCOMPARE(fixture.stored("Height"), QString::number(outer.height() * 15));

    // Closed while maximised: the earlier values stay.
    Form1 &next = fixture.restart();
    next.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QVERIFY(next.isMaximized());
    // Closing while maximised writes no placement, so the values from the first window remain.
    next.close();
    QCOMPARE(fixture.stored("Left"), QString::number(outer.x() * 15));
    QCOMPARE(fixture.stored("Width"), QString::number(outer.width() * 15));

    // The stored placement is never read back: the next start is centred at design size.
    Form1 &third = fixture.restart(true);
    // The size is 920 x 645 again, not the stored width and height.
    QCOMPARE(third.size(), QSize(920, 645));
    QVERIFY(third.frameGeometry().topLeft() != QPoint(150, 90));
}

void Form1Test::exitEndsProgramAndClosesOtherWindows()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    // A second top-level window that closing the main window must also close.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QSignalSpy unloaded(&form, &Form1::unloaded);
    form.close();
    // A single close emits unloaded exactly once.
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!other.isVisible());
}

void Form1Test::yieldsByTimeNotByCall()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    int handled = 0;
    // Each post queues a call that runs only when the event loop handles events, so handled counts
    // how often yield() let them through.
    const auto post = [&] {
        QMetaObject::invokeMethod(
            &form, [&] { ++handled; }, Qt::QueuedConnection);
    };

    post();
    form.runHost().yield(); // the first one lets events through
    QCOMPARE(handled, 1);
    post();
    // A thousand quick calls all fall inside the time since the last yield, so none runs the
    // queued call.
    for (int i = 0; i < 1000; ++i)
        form.runHost().yield(); // too soon after the last: nothing
    QCOMPARE(handled, 1);
    // After 35 ms, the next yield() lets the waiting call run.
    QThread::msleep(35);
    form.runHost().yield();
    QCOMPARE(handled, 2);
}

void Form1Test::busyPointerStaysBalanced()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    form.runHost().setBusy(true);
    // A second setBusy(true) does not stack: one setBusy(false) below removes the pointer
    // entirely.
    form.runHost().setBusy(true);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    form.runHost().setBusy(false);
    QVERIFY(!QApplication::overrideCursor());
    // An extra setBusy(false) leaves no override and does not fail.
    form.runHost().setBusy(false);
    QVERIFY(!QApplication::overrideCursor());
    // The pointer is left busy on purpose, so the check after restart() shows that the closing
    // window removes it.
    form.runHost().setBusy(true);
    // A window that goes away gives the pointer back.
    fixture.restart();
    QVERIFY(!QApplication::overrideCursor());
}

// Saves a picture of the window when TALLIVORN_SCREENSHOT names a PNG file.
void Form1Test::screenshot()
{
    // An empty or unset variable skips the test instead of failing it.
    const QString target = qEnvironmentVariable("TALLIVORN_SCREENSHOT");
    if (target.isEmpty())
        QSKIP("TALLIVORN_SCREENSHOT not set");
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    form.appendFiles({"/home/ann/Documents/Annual report 2023.pdf", "/home/ann/Documents/Letters/Cover letter.PDF",
                      "/home/ann/Downloads/manual.pdf"});
    // The second row is made current so the picture shows a selection.
    form.ListView1->setCurrentIndex(form.fileList().index(1, 0));
    form.ProgressBar1->setValue(40);
    // The 200 ms wait lets the window paint the new rows and value before grab().
    QTest::qWait(200);
    QVERIFY(form.grab().save(target));
    form.TabControl1->setCurrentIndex(1);
    QTest::qWait(200);
    QString options = target;
    // The name of the second picture inserts "-options" before ".png": "shot.png" becomes
    // "shot-options.png"; any other ".png" in the path is replaced too.
    options.replace(QLatin1String(".png"), QLatin1String("-options.png"));
    QVERIFY(form.grab().save(options));
}

// QTEST_MAIN supplies main() and the application object, and the moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
