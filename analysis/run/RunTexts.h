#pragma once

#include "counting/CountOptions.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class ContextText;
class QTemporaryDir;

// The texts a run counted, kept after it for the contexts of its words: its private work
// folder (removed with this object) and, in list order, each counted text with the tag of
// its file. A text the user handed in is read where it is and stays theirs.
class RunTexts
{
public:
    struct Text
    {
        QString tag;
        QString path;
    };

    RunTexts(const CountOptions &options, std::unique_ptr<QTemporaryDir> folder, std::vector<Text> texts);
    ~RunTexts();
    RunTexts(const RunTexts &) = delete;
    RunTexts &operator=(const RunTexts &) = delete;

    const CountOptions &options() const { return m_options; }
    int count() const { return int(m_texts.size()); }
    const Text &text(int index) const { return m_texts[std::size_t(index)]; }
    // Empty when the run made no folder (text input).
    QString folderPath() const;

    // The text's bytes as the context finder reads them, mapped at the first use. Throws
    // RunFailure when the text is gone.
    std::span<const char> bytes(int index) const;

private:
    CountOptions m_options;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::vector<Text> m_texts;
    mutable std::vector<std::unique_ptr<ContextText>> m_open;
};

// The pattern of a run's work folder, in TMPDIR or /tmp: the program's name, "run", the
// process id and random letters, so that the folders a crashed run left behind are known.
QString RunFolderPattern();

// Removes the work folders of runs whose process is gone (a crash leaves its folder behind)
// from the temporary folder, and gives their number. Folders of running processes stay.
int RemoveLeftOverRunFolders();
