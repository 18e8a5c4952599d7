#pragma once

#include "run/RunHost.h"

#include <QElapsedTimer>

#include <functional>

class QCheckBox;
class QProgressBar;
class QRadioButton;
class TextListModel;
class EngineOptions;
class OcrOptions;
class WordOptions;

// The main window's side of an analysis run: it reads the file list and the option controls
// when the run asks for them, moves the progress bar, shows the busy pointer and keeps the
// window alive while the run works.
class WindowRunHost : public RunHost
{
public:
    struct Controls
    {
        TextListModel *files;
        QRadioButton *option1;
        QRadioButton *option2;
        QCheckBox *check1;
        QCheckBox *check3;
        const WordOptions *words;
        const OcrOptions *ocr;
        const EngineOptions *engine;
        QProgressBar *progressBar;
    };

    // runningChanged is called when a run begins and when it has ended.
    WindowRunHost(const Controls &controls, UserInteraction &interaction, ResultsSink &results,
                  std::function<void()> runningChanged);
    ~WindowRunHost() override;

    // One analysis run; a second one asked for while it goes on is refused.
    void run();
    bool isRunning() const { return m_running; }
    // The run stops at its next look at the flag and removes its files.
    void requestStop() { m_stopRequested = true; }

    UserInteraction &interaction() override { return m_interaction; }
    ResultsSink &results() override { return m_results; }
    int fileCount() const override;
    QString fileAt(int row) const override;
    CountOptions countOptions() const override;
    bool promptForPasswords() const override;
    void setProgress(int percent) override;
    void setBusy(bool busy) override;
    void yield() override;
    bool stopRequested() const override { return m_stopRequested; }

private:
    Controls m_controls;
    UserInteraction &m_interaction;
    ResultsSink &m_results;
    std::function<void()> m_runningChanged;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_busy = false;
    QElapsedTimer m_sinceYield;
};
