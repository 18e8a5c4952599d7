#pragma once

#include <QRect>

// Window geometry is designed in twips; 15 twips make one pixel at 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

constexpr int PixelsFromTwips(int twips)
{
    // Rounded to the nearest pixel, halves away from zero.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int TwipsFromPixels(int pixels)
{
    return pixels * TwipsPerPixel;
}

QRect PixelsFromTwips(const QRect &twips);
