#pragma once

#include <span>

namespace poppler {
class page;
}

// True when a page's text (UTF-16, as poppler hands it out) holds nothing but white space:
// space, tab, line feed, vertical tab, carriage return and form feed, as the counting
// program's scanner tells a page without text.
bool HoldsNoText(std::span<const unsigned short> text);

// True when the page shows nothing either: rendered in grey at a low resolution, no pixel is
// darker than a light grey. A page that cannot be rendered is not called blank.
bool RendersBlank(const poppler::page &page);

// The resolution and the lightest grey that still counts as a mark. At 36 dpi a pixel covers
// 2 by 2 points, so a glyph stroke of the smallest print (6 pt type, strokes of half a point)
// still darkens it by a quarter, to 191 or below; 224 leaves room under white for the faint
// tint of a scanned sheet of paper and for compression noise, which show no content, while a
// speck of a few percent of a pixel stays below notice. The low resolution keeps the render
// a small fraction of the page's conversion time.
constexpr double BlankTestDpi = 36.0;
constexpr int BlankTestDarkest = 224;
