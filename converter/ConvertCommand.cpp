/*
 * Connects the command runner to poppler. PopplerOpener either reuses the document that
 * OpenDocument kept from the previous command, or loads, unlocks and keeps a new one. It then
 * wraps the document in PopplerPages, which loads one page at a time and gives its text, a blank
 * test and an OCR reading. OpenDocument owns the document, the file mapping it reads from, and the
 * key that decides reuse. RunCommand builds an opener over the session and runs the command.
 */
#include "ConvertCommand.h"

#include "converter/BlankPage.h"
#include "converter/PageConversion.h"
#include "converter/PageOcr.h"
#include "converter/RenderErrors.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <optional>
#include <variant>

namespace {

void IgnorePopplerMessages(const std::string &, void *) {}

// The page rendered in grey at this resolution; an invalid image when poppler cannot.
poppler::image RenderGrey(const poppler::page &page, double dpi)
{
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    return renderer.render_page(&page, dpi, dpi);
}

class PopplerPages : public DocumentPages
{
public:
    explicit PopplerPages(poppler::document &document)
        : m_document(document)
    {
    }

    int count() const override { return m_document.pages(); }

    bool load(int index) override
    {
        // The text is cleared before the null check, so a page that fails to load leaves no text
        // from the page before.
        m_page.reset(m_document.create_page(index));
        m_text.clear();
        if (!m_page)
            return false;
        m_text = m_page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
        return true;
    }

    std::span<const unsigned short> text() const override { return {m_text.data(), m_text.size()}; }

    bool rendersBlank() override
    {
        const poppler::rectf box = m_page->page_rect(poppler::media_box);
        const double dpi = BlankTestDpiFor(box.width(), box.height());
        // A page whose media box has no area never counts as blank.
        if (dpi <= 0)
            return false;
        // errors is made before the render and asked after it, so any() covers this render. A
        // render with reported problems is not blank.
        const RenderErrors errors;
        const poppler::image image = RenderGrey(*m_page, dpi);
        return image.is_valid() && !errors.any()
               && ShowsNothing(reinterpret_cast<const unsigned char *>(image.const_data()), image.width(),
                               image.height(), image.bytes_per_row());
    }

    PageOcrOutcome readByOcr(OcrEngine &engine) override
    {
        const poppler::rectf box = m_page->page_rect(poppler::media_box);
        if (!(box.width() > 0) || !(box.height() > 0))
            return {{}, OcrFailure::Empty};
        const double dpi = OcrDpiFor(box.width(), box.height());
        const RenderErrors errors;
        const poppler::image image = RenderGrey(*m_page, dpi);
        if (!image.is_valid() || image.width() <= 0 || image.height() <= 0)
            return {{}, errors.any() ? OcrFailure::Damaged : OcrFailure::Render};
        return ReadRenderedPage(reinterpret_cast<const unsigned char *>(image.const_data()), image.width(),
                                image.height(), image.bytes_per_row(), dpi, errors.any(), engine);
    }

private:
    poppler::document &m_document;
    std::unique_ptr<poppler::page> m_page;
    poppler::ustring m_text;
};

// Opens and unlocks the document, or reuses the one kept open.
class PopplerOpener : public DocumentOpener
{
public:
    explicit PopplerOpener(OpenDocument &opened)
        : m_opened(opened)
    {
    }

    std::variant<DocumentPages *, CommandOutcome> open(const ConverterCommand &command,
                                                       const struct stat &pdfStat) override
    {
        const std::string &pdfPath = command.pdfPath;
        const std::string password = PasswordKey(command);
        // A kept document is reused only when path, password and file identity all match. Such a
        // document was already unlocked with this password when it was kept.
        poppler::document *doc = m_opened.find(pdfPath, pdfStat, password);
        if (!doc) {
            m_opened.clear();
            // A damaged file makes poppler report every problem it meets; the one line we print says enough.
            poppler::set_debug_error_function(IgnorePopplerMessages, nullptr);
            std::unique_ptr<poppler::document> loaded = m_opened.load(pdfPath);
            if (!loaded)
                return UnreadableFailure(pdfPath);
            // The password may be either: the owner's opens the file as well as the user's.
            // unlock() returns true when it fails.
            if (loaded->is_locked() && (!command.havePassword || loaded->unlock(command.password, command.password)))
                return PasswordFailure(command);
            // A document without pages is refused before keep(), so it is never reused.
            if (loaded->pages() <= 0)
                return NoPagesFailure(pdfPath);
            // The raw pointer is taken before loaded is moved into keep(), after which loaded is
            // null.
            doc = loaded.get();
            m_opened.keep(std::move(loaded), pdfPath, pdfStat, password);
        }
        // emplace replaces the pages of the previous command. The returned pointer stays valid
        // while this opener lives, until the next open.
        m_pages.emplace(*doc);
        return &*m_pages;
    }

private:
    OpenDocument &m_opened;
    std::optional<PopplerPages> m_pages;
};

} // namespace

OpenDocument::OpenDocument() = default;

OpenDocument::~OpenDocument()
{
    clear();
}

std::unique_ptr<poppler::document> OpenDocument::load(const std::string &path)
{
    clear();
    // Falls back to reading by path when the file cannot be mapped: not a regular file, empty, or
    // over int size. The int cast below fits because map() refuses larger files.
    if (!m_mapping.map(path))
        return std::unique_ptr<poppler::document>(poppler::document::load_from_file(path));
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(m_mapping.data(), int(m_mapping.size())));
    // A mapping that poppler could not parse is released at once.
    if (!document)
        m_mapping.unmap();
    return document;
}

poppler::document *OpenDocument::find(const std::string &path, const struct stat &file,
                                      const std::string &password) const
{
    return m_document && m_key.matches(path, file, password) ? m_document.get() : nullptr;
}

void OpenDocument::keep(std::unique_ptr<poppler::document> document, const std::string &path, const struct stat &file,
                        const std::string &password)
{
    m_document = std::move(document);
    m_key.set(path, file, password);
}

void OpenDocument::clear()
{
    // The document goes first because it reads from the mapping, which is unmapped after it.
    m_document.reset();
    m_mapping.unmap();
    m_key.clear();
}

CommandOutcome RunCommand(const std::vector<std::string> &arguments, ConverterSession &session)
{
    PopplerOpener opener(session.opened);
    return RunDocumentCommand(arguments, opener, session.ocr, session.progress);
}
