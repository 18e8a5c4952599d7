#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

// Tesseract's LSTM engine, made once per converter and kept from page to page and from one
// command to the next: loading a language's model costs more than reading a page. Tesseract's
// own threads are limited by the converter's start (OMP_THREAD_LIMIT), so converters side by
// side each use one processor.
class OcrEngine
{
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine &) = delete;
    OcrEngine &operator=(const OcrEngine &) = delete;

    // Loads the languages ("eng+deu", Tesseract's syntax) unless they are loaded already.
    // False when one of them cannot be loaded.
    bool load(const std::string &languages);

    // The text of an 8-bit grey page image, as Tesseract reads it (UTF-8, lines ended by line
    // feeds); nothing when recognition fails.
    std::optional<std::string> read(const unsigned char *pixels, int width, int height, int bytesPerRow, int dpi);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::string m_languages;
};

// The languages whose data Tesseract finds ("eng", "deu", ...), sorted; "osd", which holds no
// language, is left out.
std::vector<std::string> InstalledOcrLanguages();

// Tesseract's version ("5.3.0").
std::string TesseractVersion();

// The languages of a "eng+deu" list, in order; empty when the list is empty or holds an
// empty name.
std::vector<std::string> SplitOcrLanguages(const std::string &languages);
