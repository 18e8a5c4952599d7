/*
 * Fits the list and frame to the client area: widths leave 240 twips, the list's height leaves
 * 2400.
 */
#include "ResultsLayout.h"

#include "widgets/LayoutSteps.h"

void LayOutResultsWindow(ResultsLayout &layout, int clientWidth, int clientHeight)
{
    SetSizeUnlessNegative(layout.listWidth, clientWidth - 240);
    SetSizeUnlessNegative(layout.listHeight, clientHeight - 2400);
    SetSizeUnlessNegative(layout.frameWidth, clientWidth - 240);
}
