/*
 * Stores a layout step's size only when it is zero or more.
 */
#include "LayoutSteps.h"

void SetSizeUnlessNegative(int &size, int value)
{
    if (value >= 0)
        size = value;
}
