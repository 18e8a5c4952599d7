#include "results/Form2.h"

#include "base/UserInteraction.h"
#include "results/ResultsModel.h"
#include "results/SaveDestination.h"
#include "results/TextExport.h"

#include <QApplication>

// The results window's saves: the text file, the spreadsheet and the clipboard.

const QString Form2::SaveTitle = QStringLiteral("Save");
const QString Form2::SaveFilter = QStringLiteral("Text Files (*.txt);;All Files (*.*)");
const QString Form2::ClipboardMessage = QStringLiteral(
    "Results have been copied to the clipboard.\r\r"
    "Click a text area where you normally type and press Ctrl+V to paste the clipboard.");

// While a save builds and writes its text, Back and the other saves are refused and their
// buttons greyed; the save reads a table that nothing else may change meanwhile.
class Form2::Saving
{
public:
    explicit Saving(Form2 &form)
        : m_form(form)
    {
        m_form.m_saving = true;
        m_form.m_sinceYield.invalidate();
        m_form.updateCommandStates();
    }
    ~Saving()
    {
        m_form.m_saving = false;
        m_form.updateCommandStates();
    }
    Saving(const Saving &) = delete;
    Saving &operator=(const Saving &) = delete;

private:
    Form2 &m_form;
};

void Form2::yieldNow()
{
    // A few dozen times a second keeps the window alive without slowing the save; even the
    // clock is read only every few hundred rows.
    if (m_sinceYield.isValid() && (++m_yieldCalls % 256 != 0 || m_sinceYield.elapsed() < 30))
        return;
    QCoreApplication::processEvents();
    m_sinceYield.start();
}

void Form2::SaveResults()
{
    if (m_saving)
        return;
    const QString path = AskSaveDestination(m_interaction, SaveTitle, SaveFilter);
    if (!path.isEmpty())
        saveResultsTo(path);
}

void Form2::saveResultsTo(const QString &path)
{
    if (m_saving)
        return;
    QString failure;
    {
        Saving saving(*this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Ticking while the save runs changes the next save, not this one.
        const std::vector<bool> ticks = m_model->ticks();
        failure = WriteFileAtomically(path, ResultsFileText(m_table, ticks, [this] { yieldNow(); }).toUtf8());
        QApplication::restoreOverrideCursor();
    }
    if (failure.isEmpty())
        m_interaction.message(QStringLiteral("Done."));
    else
        m_interaction.message(QStringLiteral("The results could not be saved to ") + path + QStringLiteral(".\r\r")
                                  + failure,
                              {}, UserInteraction::Icon::Warning);
}

void Form2::SaveExcel()
{
    if (m_saving)
        return;
    Saving saving(*this);
    m_spreadsheetExport.run(m_table, m_model->ticks(), m_filesReport);
}

void Form2::SaveClipboard()
{
    if (m_saving)
        return;
    QString text;
    {
        Saving saving(*this);
        const std::vector<bool> ticks = m_model->ticks();
        text = ResultsClipboardText(m_table, ticks, [this] { yieldNow(); });
    }
    m_interaction.setClipboardText(text);
    m_interaction.message(ClipboardMessage);
}
