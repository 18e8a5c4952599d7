#pragma once

#include "counting/CountOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// The first lines of a text as the preview shows them: every CR removed, then split at each
// LF, so a text ending with LF has an empty last line; at most maxLines lines. An empty text
// has no lines at all.
QStringList PreviewLines(const QString &text, int maxLines);

// Shows what the converter makes of a PDF: the first lines of its text. The converter runs
// without a password into a private temporary folder, so nothing is written next to the
// PDF and no text file stays behind. Only the leading pages the first lines need are
// converted: a few pages, then as many again until the text holds enough lines or the
// document has ended, which gives the same lines as converting the whole file.
//
// The converter runs while the window goes on handling its events; nothing waits in a
// nested event loop. Starting a preview drops the one still waiting, so only the preview
// started last ever reports.
class PreviewRunner : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxLines = 100;
    // Pages converted first: ordinary pages hold 100 lines in two or three.
    static constexpr int FirstPages = 3;

    explicit PreviewRunner(QObject *parent = nullptr);
    ~PreviewRunner() override;

    // The text as the engine given reads it.
    void start(const QString &pdfPath, TextEngine engine = TextEngine::Poppler);
    // Stops the converter of a preview still waiting; that preview never reports.
    void cancel();
    bool isWaiting() const { return bool(m_process); }

signals:
    // The first lines of the PDF's text; none when the converter fails (a damaged PDF, one
    // that needs a password) or the text is empty.
    void finished(const QStringList &lines);

private:
    void convertPages(int first, int last);
    void converterEnded(quint64 conversion, bool started);
    void finish();

    QString m_pdfPath;
    TextEngine m_engine = TextEngine::Poppler;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_process;
    QString m_text;
    int m_firstPage = 0;
    int m_lastPage = 0;
    quint64 m_conversion = 0;
};
