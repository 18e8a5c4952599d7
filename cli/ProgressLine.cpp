/*
 * Turns a run's ConversionProgress into one line of text and keeps that line redrawn in place on a
 * terminal. update takes the start time on its first call and skips a redraw sooner than
 * RedrawInterval after the last one, unless the run is complete. Each drawing goes after a
 * carriage return and an erase. clear and the destructor take the line away, and every call does
 * nothing when the stream is no terminal.
 */
#include "ProgressLine.h"

#include <chrono>
#include <cmath>
#include <unistd.h>

namespace {

// "45 s", "2:10", "1:02:03"
QString Duration(double seconds)
{
    const long long s = std::llround(seconds);
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    const QString minutesAndSeconds = QStringLiteral("%1:%2").arg((s / 60) % 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    if (s < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Carriage return, the text, and the rest of the terminal's line erased.
constexpr char EraseLine[] = "\r\x1b[K";

} // namespace

QString ProgressText(const ConversionProgress &progress, double seconds)
{
    // filesDone can be a fraction; the small margin lets a sum such as 2.9999999999 still show as
    // 3 files done.
    const int done = int(std::floor(progress.filesDone + 1e-9));
    QString text = QStringLiteral("%1 of %2 files, %3 %4")
                       .arg(done)
                       .arg(progress.files)
                       .arg(progress.pagesDone)
                       .arg(progress.pagesDone == 1 ? QStringLiteral("page") : QStringLiteral("pages"));
    if (seconds < 1)
        return text;
    text += QStringLiteral(", %1 pages/s").arg(progress.pagesDone / seconds, 0, 'f', 1);
    // The time left scales the elapsed time by the files still to do: 60 s with 3 of 12 done gives
    // 60 × 9 / 3 = 180 s, shown as 3:00.
    if (progress.filesDone > 0 && progress.filesDone < progress.files)
        text += QStringLiteral(", %1 left")
                    .arg(Duration(seconds * (progress.files - progress.filesDone) / progress.filesDone));
    return text;
}

ProgressLine::ProgressLine(std::FILE *terminal, Clock clock)
    : m_terminal(terminal && isatty(fileno(terminal)) ? terminal : nullptr)
    , m_clock(std::move(clock))
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::update(const ConversionProgress &progress)
{
    if (!m_terminal)
        return;
    const double now = m_clock();
    if (m_started < 0)
        m_started = now;
    const bool last = progress.filesDone >= progress.files;
    if (m_onScreen && !last && now - m_drawn < RedrawInterval)
        return;
    m_drawn = now;
    const QByteArray line = EraseLine + ProgressText(progress, now - m_started).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), m_terminal);
    std::fflush(m_terminal);
    m_onScreen = true;
}

void ProgressLine::clear()
{
    if (!m_onScreen)
        return;
    std::fputs(EraseLine, m_terminal);
    std::fflush(m_terminal);
    m_onScreen = false;
}

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
