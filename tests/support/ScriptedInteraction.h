#pragma once

#include "base/UserInteraction.h"

#include <QList>
#include <QQueue>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A UserInteraction for tests: answers come from queues, everything shown is recorded,
// nothing blocks and nothing leaves the process. The settings live in an INI file at a path
// the test chooses, so a restart is a new window with a new ScriptedInteraction on the same
// file.
//
// When a queue is empty the answer is the one a user gives by cancelling: "" for texts, an
// empty list for files, No for questions. The random draw then gives 0.5.
class ScriptedInteraction : public UserInteraction
{
public:
    enum class Kind { Message, Question, Input, OpenFiles, SaveFile, Directory };

    // One thing the program showed or asked, in the order it happened.
    struct Prompt
    {
        Kind kind = Kind::Message;
        QString text;    // message or question text, input prompt, dialog title or folder prompt
        QString caption; // box caption as passed (empty means the program's name), or dialog filter
        Icon icon = Icon::None;
        QString initialText; // input boxes only
        QString details;     // message boxes only
    };

    explicit ScriptedInteraction(const QString &settingsPath);
    ~ScriptedInteraction() override;

    void queueInputText(const QString &answer) { m_inputs.enqueue(answer); }
    void queueYesNo(bool yes) { m_answers.enqueue(yes); }
    void queueOpenFileNames(const QStringList &paths) { m_openFiles.enqueue(paths); }
    void queueSaveFileName(const QString &path) { m_saveNames.enqueue(path); }
    void queueDirectory(const QString &path) { m_directories.enqueue(path); }
    void queueRandom(double r) { m_randoms.enqueue(r); }

    // Called with every prompt as it is shown, before it is answered: lets a test act while a
    // box is up (close the window, press a button, ...).
    void setOnPrompt(std::function<void(const Prompt &)> hook) { m_onPrompt = std::move(hook); }

    const QList<Prompt> &prompts() const { return m_prompts; }
    QList<Prompt> prompts(Kind kind) const;
    // The texts of all message boxes, in order.
    QStringList messageTexts() const;
    const QStringList &openedTargets() const { return m_openedTargets; }
    const QString &clipboardText() const { return m_clipboard; }
    int clipboardWrites() const { return m_clipboardWrites; }
    int randomDraws() const { return m_randomDraws; }
    void clearRecords();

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
    QSettings &settings() override { return *m_settings; }

private:
    void record(const Prompt &prompt);

    std::unique_ptr<QSettings> m_settings;
    QQueue<QString> m_inputs;
    QQueue<bool> m_answers;
    QQueue<QStringList> m_openFiles;
    QQueue<QString> m_saveNames;
    QQueue<QString> m_directories;
    QQueue<double> m_randoms;
    std::function<void(const Prompt &)> m_onPrompt;
    QList<Prompt> m_prompts;
    QStringList m_openedTargets;
    QString m_clipboard;
    int m_clipboardWrites = 0;
    int m_randomDraws = 0;
};
