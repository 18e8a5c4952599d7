/*
 * Recomputes the fields of MainLayout that depend on the client size, in twips, in a fixed order.
 * For example, W = 200 gives W - 240 = -40, so tabWidth keeps its old value and list1Width is then
 * worked out from that old value.
 */
#include "MainLayout.h"

#include "widgets/LayoutSteps.h"

void LayOutMainWindow(MainLayout &layout, int W, int H)
{
    SetSizeUnlessNegative(layout.tabWidth, W - 240);
    SetSizeUnlessNegative(layout.tabHeight, H - 2260);
    SetSizeUnlessNegative(layout.list1Width, layout.tabWidth - 480);
    SetSizeUnlessNegative(layout.list1Height, layout.tabHeight - 2630);
    // list3Top and progressTop are set without the negative check; each uses the heights that the
    // steps before it left.
    layout.list3Top = layout.list1Top + layout.list1Height + 100;
    SetSizeUnlessNegative(layout.list3Width, layout.tabWidth - 480);
    SetSizeUnlessNegative(layout.list3Height, 1900);
    SetSizeUnlessNegative(layout.frameWidth, W - 720);
    layout.progressTop = layout.tabHeight + 1750;
    SetSizeUnlessNegative(layout.progressWidth, W - 240);
    SetSizeUnlessNegative(layout.list1ColumnWidth, layout.list1Width - 500);
    SetSizeUnlessNegative(layout.list3ColumnWidth, layout.list3Width - 500);
}
