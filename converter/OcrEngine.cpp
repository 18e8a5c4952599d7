#include "OcrEngine.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

OcrEngine::OcrEngine() = default;

OcrEngine::~OcrEngine()
{
    if (m_api)
        m_api->End();
}

bool OcrEngine::load(const std::string &languages)
{
    if (m_api && m_languages == languages)
        return true;
    if (m_api)
        m_api->End();
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    m_languages.clear();
    // Tesseract loads what it can: a missing language after the first only warns.
    std::vector<std::string> loaded;
    if (m_api->Init(nullptr, languages.c_str(), tesseract::OEM_LSTM_ONLY) == 0)
        m_api->GetLoadedLanguagesAsVector(&loaded);
    const std::vector<std::string> asked = SplitOcrLanguages(languages);
    if (asked.empty() || !std::all_of(asked.begin(), asked.end(), [&](const std::string &language) {
            return std::find(loaded.begin(), loaded.end(), language) != loaded.end();
        })) {
        m_api.reset();
        return false;
    }
    // As the tesseract program reads a page: the layout found by itself, without orientation
    // detection (the library's own default takes the page as one block of text).
    m_api->SetPageSegMode(tesseract::PSM_AUTO);
    m_languages = languages;
    return true;
}

std::optional<std::string> OcrEngine::read(const unsigned char *pixels, int width, int height, int bytesPerRow, int dpi)
{
    if (!m_api)
        return std::nullopt;
    m_api->SetImage(pixels, width, height, 1, bytesPerRow);
    m_api->SetSourceResolution(dpi);
    if (m_api->Recognize(nullptr) != 0) {
        m_api->Clear();
        return std::nullopt;
    }
    const std::unique_ptr<char[]> text(m_api->GetUTF8Text());
    m_api->Clear();
    if (!text)
        return std::nullopt;
    return std::string(text.get());
}

std::vector<std::string> InstalledOcrLanguages()
{
    // The list is read from the data folder of an engine made for it. Asked for a language
    // that no file can be, the engine finds its folder without loading a model, a tenth of the
    // time English takes to load; what it says of the missing language is not for the user.
    std::fflush(stderr);
    const int savedError = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    tesseract::TessBaseAPI api;
    api.Init(nullptr, "/", tesseract::OEM_LSTM_ONLY);
    std::vector<std::string> languages;
    api.GetAvailableLanguagesAsVector(&languages);
    api.End();
    std::fflush(stderr);
    if (savedError >= 0) {
        dup2(savedError, STDERR_FILENO);
        close(savedError);
    }
    std::erase(languages, std::string("osd"));
    std::sort(languages.begin(), languages.end());
    languages.erase(std::unique(languages.begin(), languages.end()), languages.end());
    return languages;
}

std::string TesseractVersion()
{
    return tesseract::TessBaseAPI::Version();
}

std::vector<std::string> SplitOcrLanguages(const std::string &languages)
{
    std::vector<std::string> split;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = languages.find('+', start);
        const std::string language = languages.substr(start, plus == std::string::npos ? plus : plus - start);
        if (language.empty())
            return {};
        split.push_back(language);
        if (plus == std::string::npos)
            return split;
        start = plus + 1;
    }
}
