#pragma once

#include <QRect>

// The sizes of the results window that follow its client size, in twips. Lefts and tops keep
// their design values; the client area counts the toolbar in, as the design tops do.
struct ResultsLayout
{
    static constexpr int ClientWidth = 8640;
    static constexpr int ClientHeight = 7305;

    static constexpr int FrameLeft = 120;
    static constexpr int FrameTop = 1200;
    static constexpr int FrameHeight = 1040;
    static constexpr int ListLeft = 120;
    static constexpr int ListTop = 2325;

    int frameWidth = 8400;
    int listWidth = 8400;
    int listHeight = 4890;

    bool operator==(const ResultsLayout &) const = default;

    QRect frame() const { return {FrameLeft, FrameTop, frameWidth, FrameHeight}; }
    QRect list() const { return {ListLeft, ListTop, listWidth, listHeight}; }
};

// Lays the window out for a client area of W x H twips: the list's width and height, then the
// frame's width. A step that would give a negative size is skipped and the old value stays;
// the later steps still run.
void LayOutResultsWindow(ResultsLayout &layout, int clientWidth, int clientHeight);
