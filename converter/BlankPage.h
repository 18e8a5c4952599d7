#pragma once

// A page without text is blank when it shows nothing either: rendered in grey at a low
// resolution, no pixel is darker than a light grey. A page that cannot be rendered, or whose
// rendering the library reports a problem with (a damaged image draws nothing), is not.

// The resolution a page of this size (in points) is rendered at for the test: BlankTestDpi,
// less for a huge page (a poster, a plan), so its test stays small; 0 for a page without size.
double BlankTestDpiFor(double widthPoints, double heightPoints);

// True when no pixel of an 8-bit grey image is darker than BlankTestDarkest.
bool ShowsNothing(const unsigned char *pixels, int width, int height, int bytesPerRow);

// The resolution and the lightest grey that still counts as a mark. At 36 dpi a pixel covers
// 2 by 2 points, so a glyph stroke of the smallest print (6 pt type, strokes of half a point)
// still darkens it by a quarter, to 191 or below; 224 leaves room under white for the faint
// tint of a scanned sheet of paper and for compression noise, which show no content, while a
// speck of a few percent of a pixel stays below notice. The low resolution keeps the render
// a small fraction of the page's conversion time.
constexpr double BlankTestDpi = 36.0;
constexpr int BlankTestDarkest = 224;
