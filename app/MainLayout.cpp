#include "MainLayout.h"

namespace {

void setSize(int &target, int value)
{
    if (value >= 0)
        target = value;
}

} // namespace

void LayOutMainWindow(MainLayout &layout, int W, int H)
{
    setSize(layout.tabWidth, W - 240);
    setSize(layout.tabHeight, H - 2260);
    setSize(layout.list1Width, layout.tabWidth - 480);
    setSize(layout.list1Height, layout.tabHeight - 2630);
    layout.list3Top = layout.list1Top + layout.list1Height + 100;
    setSize(layout.list3Width, layout.tabWidth - 480);
    setSize(layout.list3Height, 1900);
    setSize(layout.frameWidth, W - 720);
    layout.progressTop = layout.tabHeight + 1750;
    setSize(layout.progressWidth, W - 240);
    setSize(layout.list1ColumnWidth, layout.list1Width - 500);
    setSize(layout.list3ColumnWidth, layout.list3Width - 500);
}
