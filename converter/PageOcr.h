#pragma once

#include <string>
#include <vector>

class OcrEngine;

// Why OCR could not read a page, as the converter's answer names it.
namespace OcrFailure {
inline constexpr const char *Empty = "empty";         // the page has no size
inline constexpr const char *Damaged = "damaged";     // the PDF library could not draw all of it
inline constexpr const char *Render = "render";       // the PDF library could not render it
inline constexpr const char *Recognize = "recognize"; // Tesseract failed on it
} // namespace OcrFailure

// What OCR made of a page without text: its text (UTF-16, as the page text of a text layer,
// no form feed), or none with the failure's name; a page whose picture holds no words has
// neither.
struct PageOcrOutcome
{
    std::vector<unsigned short> text;
    std::string failure;
};

// The resolution a page of this size (in points) is rendered at for OCR: 300 dpi, or the one
// that keeps it within OcrMaximumPixels.
double OcrDpiFor(double widthPoints, double heightPoints);
inline constexpr double OcrDpi = 300.0;
inline constexpr double OcrMaximumPixels = 100e6;

// Reads a page rendered in 8-bit grey at OcrDpiFor its size with the engine, whose languages
// are loaded. `renderErrors` tells that the library reported a problem while rendering it:
// a picture without words is then a damaged page rather than one without words.
PageOcrOutcome ReadRenderedPage(const unsigned char *pixels, int width, int height, int bytesPerRow, double dpi,
                                bool renderErrors, OcrEngine &engine);

// Tesseract's UTF-8 text as page text: UTF-16, a malformed sequence as U+FFFD, a form feed or
// carriage return as a line feed (a form feed would end the page early).
std::vector<unsigned short> OcrPageText(const std::string &utf8);
