/*
 * Turns a page rendered for OCR into page text. OcrDpiFor picks a resolution that keeps the image
 * within OcrMaximumPixels, ReadRenderedPage hands the pixels to the OcrEngine and sorts its
 * failures, and OcrPageText decodes Tesseract's UTF-8 into UTF-16.
 */
#include "PageOcr.h"

#include "converter/OcrEngine.h"
#include "converter/PageText.h"

#include <algorithm>
#include <cmath>

double OcrDpiFor(double widthPoints, double heightPoints)
{
    const double squareInches = (widthPoints / 72.0) * (heightPoints / 72.0);
    // At d dpi the image holds squareInches × d² pixels, so d = sqrt(max / squareInches); a zero,
    // negative or NaN size fails this test and keeps OcrDpi.
    if (!(squareInches > 0))
        return OcrDpi;
    // Rounded down, so that the rounded-up pixel counts still fit.
    return std::min(OcrDpi, std::floor(std::sqrt(OcrMaximumPixels / squareInches) * 100.0) / 100.0);
}

PageOcrOutcome ReadRenderedPage(const unsigned char *pixels, int width, int height, int bytesPerRow, double dpi,
                                bool renderErrors, OcrEngine &engine)
{
    const std::optional<std::string> read = engine.read(pixels, width, height, bytesPerRow, int(std::lround(dpi)));
    if (!read)
        return {{}, OcrFailure::Recognize};
    std::vector<unsigned short> text = OcrPageText(*read);
    // Text unread on a page drawn with errors is told as damage; on a clean render the page is
    // simply empty.
    if (HoldsNoText(text))
        return {{}, renderErrors ? OcrFailure::Damaged : std::string()};
    return {std::move(text), {}};
}

std::vector<unsigned short> OcrPageText(const std::string &utf8)
{
    std::vector<unsigned short> text;
    text.reserve(utf8.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = bytes[i];
        // Continuation bytes, the overlong leads 0xC0 and 0xC1, and leads from 0xF5 up get length
        // 0.
        int length = lead < 0x80                   ? 1
                     : lead >= 0xC2 && lead < 0xE0 ? 2
                     : lead >= 0xE0 && lead < 0xF0 ? 3
                     : lead >= 0xF0 && lead < 0xF5 ? 4
                                                   : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (int k = 1; k < length; ++k) {
            // A cut or broken sequence yields one U+FFFD and moves on by one byte: E2 82 41 gives
            // U+FFFD, U+FFFD, then "A".
            if (i + std::size_t(k) >= n || (bytes[i + std::size_t(k)] & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            c = (c << 6) | (bytes[i + std::size_t(k)] & 0x3F);
        }
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF));
        if (length == 0 || overlong || (c >= 0xD800 && c <= 0xDFFF)) {
            text.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += std::size_t(length);
        // Line feeds are the only line end the page text uses, so no form feed ends the page
        // early.
        if (c == '\f' || c == '\r')
            c = '\n';
        // Surrogate pair: U+1F600 gives 0xF600 after the subtraction, then D800 + 0x3D = D83D and
        // DC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            text.push_back(static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<unsigned short>(c));
        }
    }
    return text;
}
