/*
 * Tests the Qt-backed interaction layer by letting each call open its real dialog and checking
 * that dialog from a zero-delay timer. DisplayText, TargetUrl and ConfigureOpenFilesDialog are
 * checked directly, through data rows or a real file dialog. QtUserInteraction is driven through
 * message, askYesNo and inputText. Each dialog check must be armed with whenDialogIsUp before the
 * blocking call, because that call does not return until the check closes the dialog.
 */
#include "app/QtUserInteraction.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Runs the check on the modal dialog as soon as it is up, then lets it close.
void whenDialogIsUp(std::function<void(QWidget *)> check)
{
    // A zero delay queues the callback, so it runs only once the blocking call that follows has
    // started the dialog's own event loop; arming it after that call would leave nothing to close
    // the dialog.
    QTimer::singleShot(0, [check = std::move(check)] {
        // Only the modal widget active at that moment is checked, so exactly one modal dialog
        // should be opened after each arming.
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        check(dialog);
    });
}

} // namespace

class QtUserInteractionTest : public QObject
{
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void targetUrl_data();
    void targetUrl();
    void messageBox();
    void inputBox();
    void openDialogMatchesAnyCase();
    void settingsStore();
};

void QtUserInteractionTest::displayText_data()
{
    // Each row pairs program text with what a dialog should show: a CR LF pair becomes one line
    // feed and any other lone CR or LF becomes one, so LF followed by CR counts as two breaks.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR CR") << "will:\r\r*extract"
                           << "will:\n\n*extract";
    QTest::newRow("CR LF") << "file (a.pdf): \r\nNote"
                           << "file (a.pdf): \nNote";
    QTest::newRow("CR LF then CR") << "a\r\n\rb"
                                   << "a\n\nb";
    QTest::newRow("LF alone") << "a\nb"
                              << "a\nb";
    QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                         << "a\n\nb";
    QTest::newRow("none") << "No files added."
                          << "No files added.";
}

void QtUserInteractionTest::displayText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(DisplayText(text), shown);
}

void QtUserInteractionTest::targetUrl_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("url");
    // Web addresses stay URLs as written, while paths become local-file URLs, so a '#' or a space
    // is encoded rather than read as a fragment, and 'http:' inside a file name is not taken as a
    // scheme.
    QTest::newRow("home page") << "https://www.orvandel.example/" << QUrl("https://www.orvandel.example/");
    QTest::newRow("questions page") << "https://www.orvandel.example/faq" << QUrl("https://www.orvandel.example/faq");
    QTest::newRow("folder") << "/opt/tallivorn/Samples/" << QUrl::fromLocalFile("/opt/tallivorn/Samples/");
    QTest::newRow("file with # and spaces")
        << "/home/ann/Video/demo #1.mp4" << QUrl::fromLocalFile("/home/ann/Video/demo #1.mp4");
    QTest::newRow("file with a colon") << "/home/ann/http:notes.pdf" << QUrl::fromLocalFile("/home/ann/http:notes.pdf");
}

void QtUserInteractionTest::targetUrl()
{
    QFETCH(QString, target);
    QFETCH(QUrl, url);
    QCOMPARE(TargetUrl(target), url);
}

void QtUserInteractionTest::messageBox()
{
    QtUserInteraction interaction;
    // The busy cursor is set first so the test can see message swap it for the arrow and then put
    // it back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool seen = false;
    whenDialogIsUp([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Tallivorn"));
        QCOMPARE(box->text(), QStringLiteral("This program will:\n\n*extract text from a PDF."));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        // The busy pointer gives way to the arrow while the box is up.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        seen = true;
        box->accept();
    });
    // The CR CR in this text must arrive as two line feeds, as the check above expects; the call
    // returns only after the check accepts the box.
    interaction.message(QStringLiteral("This program will:\r\r*extract text from a PDF."));
    QVERIFY(seen);
    // The wait cursor was stacked once, so one restore clears the override entirely.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());

    whenDialogIsUp([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Application Error"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    // A caption and a warning icon passed in replace the default title and the default of no icon.
    interaction.message(QStringLiteral("Overflow"), QStringLiteral("Application Error"),
                        UserInteraction::Icon::Warning);

    // Details go behind "Show Details...", with the program's line breaks made plain.
    whenDialogIsUp([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("This file could not be read: "));
        QCOMPARE(box->detailedText(), QStringLiteral("First line\nsecond line"));
        box->accept();
    });
    // The details pass through the same line-break rule as the text, so CR LF here becomes one
    // line feed.
    interaction.message(QStringLiteral("This file could not be read: "), {}, UserInteraction::Icon::None,
                        QStringLiteral("First line\r\nsecond line"));

    whenDialogIsUp([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    // Clicking Yes makes askYesNo return true.
    QVERIFY(interaction.askYesNo(QStringLiteral("Open the folder?")));
}

void QtUserInteractionTest::inputBox()
{
    QtUserInteraction interaction;
    whenDialogIsUp([](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        QVERIFY(input);
        QCOMPARE(input->windowTitle(), QStringLiteral("Input Password"));
        // The label is the prompt with its CR LF turned into a single line feed.
        QCOMPARE(input->labelText(), QStringLiteral("Enter password for file (/a.pdf): \nNote: blank"));
        // The password question echoes typed text in plain rather than masking it.
        QCOMPARE(input->textEchoMode(), QLineEdit::Normal);
        input->setTextValue(QStringLiteral("pass \"word\""));
        input->accept();
    });
    // The typed text comes back unchanged, quotes included.
    QCOMPARE(interaction.inputText(QStringLiteral("Input Password"),
                                   QStringLiteral("Enter password for file (/a.pdf): \r\nNote: blank")),
             QStringLiteral("pass \"word\""));

    whenDialogIsUp([](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        QVERIFY(input);
        input->setTextValue(QStringLiteral("typed, then cancelled"));
        input->reject();
    });
    // Cancelling discards whatever was typed and yields a null string.
    QCOMPARE(interaction.inputText(QStringLiteral("Input Password"), QStringLiteral("prompt")), QString());
}

void QtUserInteractionTest::openDialogMatchesAnyCase()
{
    QTemporaryDir folder;
    // Three names differ only in the case of their extension, and two do not end in .pdf, one with
    // '.pdf' inside its name, so the filter must match the whole suffix regardless of case.
    for (const char *name : {"a.pdf", "B.PDF", "c.Pdf", "d.txt", "e.pdf.txt"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog;
    ConfigureOpenFilesDialog(dialog, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"),
                             QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
    QCOMPARE(dialog.nameFilters(), QStringList{"PDF Files (*.pdf)"}); // reads as given
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
    dialog.setDirectory(folder.path());

    // The dialog's own file-system model is read to see what it lists.
    auto *model = dialog.findChild<QFileSystemModel *>();
    QVERIFY(model);
    const QModelIndex root = model->index(folder.path());
    // The model fills asynchronously, so the row count is polled until entries arrive.
    QTRY_VERIFY(model->rowCount(root) > 0);
    QStringList shown;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        // A name the filter disables is greyed rather than hidden on some systems.
        if (model->flags(index) & Qt::ItemIsEnabled)
            shown << model->fileName(index);
    }
    // The default sort is case-sensitive, so 'B.PDF' sorts before the lower-case names.
    shown.sort();
    QCOMPARE(shown, QStringList({"B.PDF", "a.pdf", "c.Pdf"}));
}

void QtUserInteractionTest::settingsStore()
{
    // The expected settings path is built from XDG_CONFIG_HOME, so without it there is nothing to
    // compare and the test skips.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        QSKIP("XDG_CONFIG_HOME is set when the tests run through CTest");
    QtUserInteraction interaction;
    // Settings live in a named INI file under the config home rather than in the platform's native
    // store.
    QCOMPARE(interaction.settings().fileName(), configHome + QStringLiteral("/Orvandel.ini"));
    QCOMPARE(interaction.settings().format(), QSettings::IniFormat);
    // randomUnit must fall in the half-open range from 0 up to, but not including, 1.
    const double r = interaction.randomUnit();
    QVERIFY(r >= 0.0 && r < 1.0);
}

QTEST_MAIN(QtUserInteractionTest)
#include "QtUserInteractionTest.moc"
