#pragma once

#include "run/RunHost.h"

#include <QString>

#include <cstdio>
#include <functional>

// "3 of 12 files, 41 pages, 1.8 pages/s, 2:10 left": how far a run's conversions have come,
// after `seconds` of them. The pace and the time left need a second of work and a file or a
// known share of one done, so they are left out before.
QString ProgressText(const ConversionProgress &progress, double seconds);

// The one progress line tallivorn-count keeps on a terminal while its files convert (OCR makes
// long runs): rewritten in place, at most every fifth of a second, and cleared at the end or
// before a message is written. Nothing at all when the stream is not a terminal.
class ProgressLine
{
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;

    ProgressLine(std::FILE *terminal, Clock clock);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    bool isShown() const { return m_terminal != nullptr; }
    void update(const ConversionProgress &progress);
    // Takes the line away; the next update draws it again.
    void clear();

    static constexpr double RedrawInterval = 0.2;

private:
    std::FILE *m_terminal; // null when the stream is no terminal
    Clock m_clock;
    double m_started = -1;
    double m_drawn = -1;
    bool m_onScreen = false;
};

// The steady clock of the system, in seconds.
double SteadySeconds();
