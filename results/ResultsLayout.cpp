#include "ResultsLayout.h"

void LayOutResultsWindow(ResultsLayout &layout, int clientWidth, int clientHeight)
{
    const auto set = [](int &size, int value) {
        if (value >= 0)
            size = value;
    };
    set(layout.listWidth, clientWidth - 240);
    set(layout.listHeight, clientHeight - 2400);
    set(layout.frameWidth, clientWidth - 240);
}
