#pragma once

#include "base/UserInteraction.h"

#include <QSettings>

class QFileDialog;
class QUrl;

// The real dialogs, clipboard, desktop and settings store. Every dialog is owned by the
// window that is active when it opens.
class QtUserInteraction : public UserInteraction
{
public:
    QtUserInteraction();

    void message(const QString &text, const QString &caption = {}, Icon icon = Icon::None,
                 const QString &details = {}) override;
    bool askYesNo(const QString &text, const QString &caption = {}) override;
    QString inputText(const QString &caption, const QString &prompt, const QString &initialText = {}) override;
    QStringList openFileNames(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter) override;
    QString existingDirectory(const QString &prompt) override;
    void setClipboardText(const QString &text) override;
    void openTarget(const QString &target) override;
    double randomUnit() override;
    QSettings &settings() override;

private:
    QSettings m_settings;
};

// The program's texts break lines with CR LF or a lone CR; the dialogs want LF.
QString DisplayText(const QString &text);

// The caption shown for a box: the given one, or the program's name.
QString BoxCaption(const QString &caption);

// Sets up an open dialog for several existing files. The filter's patterns match names in
// any letter case, as users of PDF files from other systems expect (Report.PDF), while the
// filter reads exactly as given.
void ConfigureOpenFilesDialog(QFileDialog &dialog, const QString &title, const QString &filter);

// The URL for a target: web and mail addresses as they are, anything else as a local path.
QUrl TargetUrl(const QString &target);
