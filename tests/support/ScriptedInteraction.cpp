/*
 * Answers each dialog call by first recording a Prompt and firing the optional hook, then taking
 * the next queued answer or the cancel answer. Recording comes before answering, so a hook that
 * queues an answer while a box is up has that answer used for the same prompt. Clipboard writes,
 * opened targets and random draws are kept apart from the prompts. clearRecords resets all of
 * these records but leaves the answer queues and the hook in place.
 */
#include "ScriptedInteraction.h"

ScriptedInteraction::ScriptedInteraction(const QString &settingsPath)
    : m_settings(std::make_unique<QSettings>(settingsPath, QSettings::IniFormat))
{
}

ScriptedInteraction::~ScriptedInteraction() = default;

// Filters the full record by kind and keeps the order in which the prompts happened.
QList<ScriptedInteraction::Prompt> ScriptedInteraction::prompts(Kind kind) const
{
    QList<Prompt> found;
    for (const Prompt &prompt : m_prompts) {
        if (prompt.kind == kind)
            found << prompt;
    }
    return found;
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList texts;
    for (const Prompt &prompt : m_prompts) {
        if (prompt.kind == Kind::Message)
            texts << prompt.text;
    }
    return texts;
}

void ScriptedInteraction::clearRecords()
{
    m_prompts.clear();
    m_openedTargets.clear();
    m_clipboard.clear();
    m_clipboardWrites = 0;
    m_randomDraws = 0;
}

void ScriptedInteraction::record(const Prompt &prompt)
{
    // The prompt is appended before the hook runs, so the hook already finds it at the end of
    // prompts().
    m_prompts << prompt;
    if (m_onPrompt)
        m_onPrompt(prompt);
}

void ScriptedInteraction::message(const QString &text, const QString &caption, Icon icon, const QString &details)
{
    record({Kind::Message, text, caption, icon, {}, details});
}

bool ScriptedInteraction::askYesNo(const QString &text, const QString &caption)
{
    record({Kind::Question, text, caption, Icon::None, {}, {}});
    return m_answers.isEmpty() ? false : m_answers.dequeue();
}

QString ScriptedInteraction::inputText(const QString &caption, const QString &prompt, const QString &initialText)
{
    record({Kind::Input, prompt, caption, Icon::None, initialText, {}});
    return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
}

QStringList ScriptedInteraction::openFileNames(const QString &title, const QString &filter)
{
    // For file dialogs the title goes in the Prompt's text field and the filter in its caption
    // field.
    record({Kind::OpenFiles, title, filter, Icon::None, {}, {}});
    return m_openFiles.isEmpty() ? QStringList() : m_openFiles.dequeue();
}

QString ScriptedInteraction::saveFileName(const QString &title, const QString &filter)
{
    record({Kind::SaveFile, title, filter, Icon::None, {}, {}});
    return m_saveNames.isEmpty() ? QString() : m_saveNames.dequeue();
}

QString ScriptedInteraction::existingDirectory(const QString &prompt)
{
    record({Kind::Directory, prompt, {}, Icon::None, {}, {}});
    return m_directories.isEmpty() ? QString() : m_directories.dequeue();
}

void ScriptedInteraction::setClipboardText(const QString &text)
{
    m_clipboard = text;
    ++m_clipboardWrites;
}

void ScriptedInteraction::openTarget(const QString &target)
{
    m_openedTargets << target;
}

double ScriptedInteraction::randomUnit()
{
    // The draw is counted even when the queue is empty and 0.5 comes back, so randomDraws counts
    // every draw the program made.
    ++m_randomDraws;
    return m_randoms.isEmpty() ? 0.5 : m_randoms.dequeue();
}
