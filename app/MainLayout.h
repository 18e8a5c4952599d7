#pragma once

#include "widgets/Twips.h"

#include <QRect>

// The sizes of the main window that change with its client size, in twips. The lefts and
// the tab control's top never change; the lists' and the frame's coordinates are relative to
// the tab control, the others to the window's client area.
struct MainLayout
{
    static constexpr int ClientWidth = 13800;
    static constexpr int ClientHeight = 9675;

    static constexpr int TabLeft = 120;
    static constexpr int TabTop = 1620;
    static constexpr int ListLeft = 240;
    static constexpr int FrameLeft = 240;
    static constexpr int FrameTop = 420;
    static constexpr int FrameHeight = 1770;
    static constexpr int ProgressLeft = 120;
    static constexpr int ProgressHeight = 405;

    int tabWidth = 7920;
    int tabHeight = 4695;
    int list1Top = 480;
    int list1Width = 6720;
    int list1Height = 1575;
    int list3Top = 2160;
    int list3Width = 6720;
    int list3Height = 1050;
    int frameWidth = 6720;
    int progressTop = 6720;
    int progressWidth = 6720;
    int list1ColumnWidth = 6300;
    int list3ColumnWidth = 6300;

    bool operator==(const MainLayout &) const = default;

    QRect tabControl() const { return {TabLeft, TabTop, tabWidth, tabHeight}; }
    QRect list1() const { return {ListLeft, list1Top, list1Width, list1Height}; }
    QRect list3() const { return {ListLeft, list3Top, list3Width, list3Height}; }
    QRect frame() const { return {FrameLeft, FrameTop, frameWidth, FrameHeight}; }
    QRect progressBar() const { return {ProgressLeft, progressTop, progressWidth, ProgressHeight}; }
};

// Lays the window out for a client area of W x H twips, step by step, each step using the
// values that the steps before it left. A step that would give a negative size is skipped
// and the old value stays; the later steps still run.
void LayOutMainWindow(MainLayout &layout, int clientWidth, int clientHeight);
