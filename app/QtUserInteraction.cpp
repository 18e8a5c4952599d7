/*
 * Implements the user-interaction interface with Qt's message boxes, input and file dialogs,
 * clipboard, desktop services, global random generator and an INI settings store in the user's
 * scope. Each dialog method holds an ArrowWhileDialogIsUp for as long as its dialog runs, makes
 * the active window the dialog's parent, and passes its texts through DisplayText and its captions
 * through BoxCaption. The free helpers hold the text, caption, filter and URL rules on their own,
 * apart from any dialog.
 */
#include "QtUserInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// When no window of the program is active, Qt gives null here, and the dialog opens as a top-level
// window.
QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// A long operation shows the busy pointer over the whole program; a dialog it opens gets the
// ordinary arrow while it is up.
class ArrowWhileDialogIsUp
{
public:
    // m_pushed records whether some override cursor was already in force. Only then is the arrow
    // pushed on top of it, because without an override the ordinary pointer already shows.
    ArrowWhileDialogIsUp()
        : m_pushed(QApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    // Pops only what the constructor pushed, so the busy pointer beneath comes back once the
    // dialog closes.
    ~ArrowWhileDialogIsUp()
    {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    // Copying is disabled so that no copy can restore the cursor a second time.
    ArrowWhileDialogIsUp(const ArrowWhileDialogIsUp &) = delete;
    ArrowWhileDialogIsUp &operator=(const ArrowWhileDialogIsUp &) = delete;

private:
    bool m_pushed;
};

} // namespace

QString DisplayText(const QString &text)
{
    QString shown = text;
    // CR LF is replaced before lone CRs; the other order would turn each CR LF into two line
    // breaks. Example: "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString BoxCaption(const QString &caption)
{
    // An empty caption falls back to the program's name.
    return caption.isEmpty() ? QStringLiteral("Tallivorn") : caption;
}

void ConfigureOpenFilesDialog(QFileDialog &dialog, const QString &title, const QString &filter)
{
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The desktop's own dialogs match patterns with case; Qt's dialog is told not to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Clears only the case-sensitive bit and keeps the dialog's other filter flags.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilter(filter);
}

QUrl TargetUrl(const QString &target)
{
    QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")))
        return url;
    return QUrl::fromLocalFile(target);
}

QtUserInteraction::QtUserInteraction()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvandel"))
{
}

void QtUserInteraction::message(const QString &text, const QString &caption, Icon icon, const QString &details)
{
    ArrowWhileDialogIsUp arrow;
    // Icon::Warning gets the warning icon; every other value gets none.
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, BoxCaption(caption),
                    DisplayText(text), QMessageBox::Ok, dialogParent());
    // Plain text, so any markup-like text shows literally.
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(DisplayText(details));
    box.exec();
}

bool QtUserInteraction::askYesNo(const QString &text, const QString &caption)
{
    ArrowWhileDialogIsUp arrow;
    QMessageBox box(QMessageBox::NoIcon, BoxCaption(caption), DisplayText(text), QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    // Any result other than Yes, closing the box included, counts as no.
    return box.exec() == QMessageBox::Yes;
}

QString QtUserInteraction::inputText(const QString &caption, const QString &prompt, const QString &initialText)
{
    ArrowWhileDialogIsUp arrow;
    bool ok = false;
    const QString answer = QInputDialog::getText(dialogParent(), BoxCaption(caption), DisplayText(prompt),
                                                 QLineEdit::Normal, initialText, &ok);
    // On cancel the answer is discarded and a null string comes back.
    return ok ? answer : QString();
}

QStringList QtUserInteraction::openFileNames(const QString &title, const QString &filter)
{
    ArrowWhileDialogIsUp arrow;
    QFileDialog dialog(dialogParent());
    ConfigureOpenFilesDialog(dialog, title, filter);
    // A cancelled dialog gives an empty list.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtUserInteraction::saveFileName(const QString &title, const QString &filter)
{
    ArrowWhileDialogIsUp arrow;
    // Starts in no particular folder and does not report the chosen filter. With
    // DontConfirmOverwrite, an existing file is returned without asking; cancel gives an empty
    // string.
    return QFileDialog::getSaveFileName(dialogParent(), title, QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtUserInteraction::existingDirectory(const QString &prompt)
{
    ArrowWhileDialogIsUp arrow;
    return QFileDialog::getExistingDirectory(dialogParent(), prompt);
}

void QtUserInteraction::setClipboardText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Clears every format first, so only the plain text remains afterwards.
    clipboard->clear();
    clipboard->setText(text);
}

void QtUserInteraction::openTarget(const QString &target)
{
    QDesktopServices::openUrl(TargetUrl(target));
}

double QtUserInteraction::randomUnit()
{
    // Uniform in [0, 1).
    return QRandomGenerator::global()->generateDouble();
}

QSettings &QtUserInteraction::settings()
{
    // The store lives as long as this object; the reference must not outlast it.
    return m_settings;
}
