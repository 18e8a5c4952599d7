/*
 * Sizes the low-resolution render for the blank-page test and scans the grey image for any mark.
 */
#include "BlankPage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double MaximumPixels = 4e6;

} // namespace

double BlankTestDpiFor(double widthPoints, double heightPoints)
{
    const double squareInches = (widthPoints / 72.0) * (heightPoints / 72.0);
    if (!(squareInches > 0))
        return 0;
    // Caps the render at four million pixels: a 100 by 100 inch poster gets 20 dpi, 2000 by 2000
    // pixels. A zero or NaN area gives 0.
    return std::min(BlankTestDpi, std::sqrt(MaximumPixels / squareInches));
}

bool ShowsNothing(const unsigned char *pixels, int width, int height, int bytesPerRow)
{
    if (width <= 0 || height <= 0)
        return false;
    for (int y = 0; y < height; ++y) {
        const unsigned char *line = pixels + std::ptrdiff_t(y) * bytesPerRow;
        if (std::any_of(line, line + width, [](unsigned char grey) { return grey < BlankTestDarkest; }))
            return false;
    }
    return true;
}
