#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// Everything the program asks or shows the user, and every outside effect that a test must
// not cause: message boxes, input boxes, the file and folder dialogs, the clipboard, the
// shell, the random draw and the settings store. The windows get one in their constructor;
// the tests hand them a scripted double, so nothing ever blocks or opens.
class UserInteraction
{
public:
    enum class Icon { None, Warning };

    virtual ~UserInteraction() = default;

    // A message box with an OK button. An empty caption shows the program's name.
    // Line breaks in the text may be CR, LF or CR LF; the text is passed exactly as composed.
    // Details, when given, are shown on request below the text ("Show Details...").
    virtual void message(const QString &text, const QString &caption = {}, Icon icon = Icon::None,
                         const QString &details = {}) = 0;

    // A question with Yes and No buttons; true only for Yes.
    virtual bool askYesNo(const QString &text, const QString &caption = {}) = 0;

    // A text-input box. Cancel gives "", exactly like an empty answer.
    virtual QString inputText(const QString &caption, const QString &prompt, const QString &initialText = {}) = 0;

    // Open dialog with multiple selection; full paths in the dialog's order, empty on cancel.
    virtual QStringList openFileNames(const QString &title, const QString &filter) = 0;

    // Save dialog without its own overwrite question; "" on cancel.
    virtual QString saveFileName(const QString &title, const QString &filter) = 0;

    // Folder browser; "" on cancel.
    virtual QString existingDirectory(const QString &prompt) = 0;

    // Clears the clipboard, then puts the text on it.
    virtual void setClipboardText(const QString &text) = 0;

    // Hands a file, folder or web address to the desktop; the outcome is not looked at.
    virtual void openTarget(const QString &target) = 0;

    // A random number r with 0 <= r < 1.
    virtual double randomUnit() = 0;

    // The per-user settings store (application "Orvandel").
    virtual QSettings &settings() = 0;
};
