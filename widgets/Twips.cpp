/*
 * Converts a twips rectangle to pixels, rounding each coordinate and size on its own.
 */
#include "Twips.h"

QRect PixelsFromTwips(const QRect &twips)
{
    return {PixelsFromTwips(twips.x()), PixelsFromTwips(twips.y()), PixelsFromTwips(twips.width()),
            PixelsFromTwips(twips.height())};
}
