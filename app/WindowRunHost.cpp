/*
 * Implements RunHost for the main window. run() first checks the word filter and the OCR
 * languages, then raises the running flag, reports the change and runs an AnalysisRun to its end
 * on this thread. During the run, AnalysisRun calls back for files, options, progress, the busy
 * pointer, event handling and the stop flag. Because yield handles events, a Stop click can set
 * the flag mid-run, and a second run() is refused while the flag is up.
 */
#include "WindowRunHost.h"

#include "app/EngineOptions.h"
#include "app/OcrOptions.h"
#include "app/WordOptions.h"
#include "base/RunFailure.h"
#include "base/UserInteraction.h"
#include "conversion/Converter.h"
#include "filelist/TextListModel.h"
#include "run/AnalysisRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>

namespace {

// The run flag is lowered however the run ends.
class RunningFlag
{
public:
    explicit RunningFlag(bool &flag)
        : m_flag(flag)
    {
        // Raised here and lowered in the destructor, so an exception out of the run still lowers
        // it.
        m_flag = true;
    }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

WindowRunHost::WindowRunHost(const Controls &controls, UserInteraction &interaction, ResultsSink &results,
                             std::function<void()> runningChanged)
    : m_controls(controls)
    , m_interaction(interaction)
    , m_results(results)
    , m_runningChanged(std::move(runningChanged))
{
}

WindowRunHost::~WindowRunHost()
{
    // The override cursor belongs to the whole program; a window going away mid-run gives it back.
    setBusy(false);
}

void WindowRunHost::run()
{
    // Events handled in yield can bring a second run() here while one is going on.
    if (m_running)
        return;
    // A stop list that cannot be read, or a bad length, is told before anything is converted.
    const BuiltWordFilter filter = BuildWordFilter(m_controls.words->leaveOut(), countOptions());
    if (!filter.ok()) {
        m_interaction.message(filter.error, {}, UserInteraction::Icon::Warning);
        return;
    }
    // The OCR languages too: a run would convert nothing without them.
    if (m_controls.ocr && m_controls.ocr->isOn()) {
        const QString languages = m_controls.ocr->languages();
        const QString missing =
            languages.isEmpty() ? QString() : MissingOcrLanguage(languages, ConverterOcrLanguages());
        if (languages.isEmpty() || !missing.isEmpty()) {
            QString text = languages.isEmpty() ? QStringLiteral("Tick a language for the pages read by OCR.")
                                               : MissingOcrLanguageMessage(missing) + QLatin1Char('.');
            // The text is never empty here, so its first character can be capitalised whichever
            // message was chosen.
            text[0] = text[0].toUpper();
            m_interaction.message(text, {}, UserInteraction::Icon::Warning);
            return;
        }
    }
    // The filter reaches the results before any file is read.
    m_results.setWordFilter(filter.filter);
    {
        RunningFlag running(m_running);
        m_stopRequested = false;
        m_sinceYield.invalidate();
        // Called after the flag is up, so isRunning() reads true inside the callback.
        m_runningChanged();
        AnalysisRun(*this).Start();
        // Gives back the busy pointer if the run left it on.
        setBusy(false);
    }
    // Called after the flag has dropped at the end of the block, so isRunning() reads false.
    m_runningChanged();
}

int WindowRunHost::fileCount() const
{
    return m_controls.files->count();
}

QString WindowRunHost::fileAt(int row) const
{
    if (row < 0 || row >= m_controls.files->count())
        throw RunFailure(QStringLiteral("Index out of bounds"));
    return m_controls.files->text(row);
}

CountOptions WindowRunHost::countOptions() const
{
    CountOptions options;
    // The first button is checked first, so it wins should both read checked.
    if (m_controls.option1->isChecked())
        options.layout = CountOptions::Layout::Combined;
    else if (m_controls.option2->isChecked())
        options.layout = CountOptions::Layout::PerFile;
    else
        options.layout = CountOptions::Layout::Neither;
    // A partly checked box counts as off.
    options.ignoreCase = m_controls.check3->checkState() == Qt::Checked;
    options.unicodeWords = m_controls.words->unicodeWords();
    // The OCR and engine controls are optional; when absent, the options keep their defaults.
    if (m_controls.ocr)
        options.ocrLanguages = m_controls.ocr->languages();
    if (m_controls.engine)
        options.engine = m_controls.engine->engine();
    return options;
}

bool WindowRunHost::promptForPasswords() const
{
    return m_controls.check1->checkState() == Qt::Checked;
}

void WindowRunHost::setProgress(int percent)
{
    // Setting the value only on change avoids a repaint for every repeated percentage.
    if (m_controls.progressBar->value() != percent)
        m_controls.progressBar->setValue(percent);
}

void WindowRunHost::setBusy(bool busy)
{
    // Repeated calls change nothing, so the override cursor is pushed at most once and each
    // restore matches a push. The destructor relies on this.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void WindowRunHost::yield()
{
    // Handling events costs far more than counting a word; a few dozen times a second keeps
    // the window alive.
    if (m_sinceYield.isValid() && m_sinceYield.elapsed() < 30)
        return;
    QCoreApplication::processEvents();
    m_sinceYield.start();
}
