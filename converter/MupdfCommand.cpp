#include "MupdfCommand.h"

#include "converter/BlankPage.h"
#include "converter/ExitStatus.h"
#include "converter/PageConversion.h"
#include "converter/PageOcr.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <variant>

// MuPDF reports failures by longjmp from fz_throw to the nearest fz_catch. No C++ object with
// a destructor may live in between, so each call into MuPDF is wrapped in one of the small
// functions below, which only hand out MuPDF's own objects or null.

namespace {

// While a page is rendered, MuPDF's errors and warnings (a damaged image, a broken content
// stream: both leave parts of the page undrawn) are noted here; at other times they are ignored,
// the one line the converter prints saying enough.
bool *g_renderProblems = nullptr;

void NoteMessage(void *, const char *message)
{
    // Said of an empty stream that is encrypted (its flate data hold no byte), which loses
    // nothing; a picture cut short is told as well by "padding truncated image".
    if (g_renderProblems && std::strcmp(message, "premature end of data in flate filter") != 0)
        *g_renderProblems = true;
}

// Notes MuPDF's reports while it lives, like poppler's RenderErrors. MuPDF holds back a warning
// that repeats the one before, so those before are flushed first.
class RenderProblems
{
public:
    explicit RenderProblems(fz_context *context)
        : m_context(context)
    {
        fz_flush_warnings(m_context);
        g_renderProblems = &m_any;
    }
    ~RenderProblems()
    {
        fz_flush_warnings(m_context);
        g_renderProblems = nullptr;
    }
    RenderProblems(const RenderProblems &) = delete;
    RenderProblems &operator=(const RenderProblems &) = delete;

    bool any() const { return m_any; }

private:
    fz_context *m_context;
    bool m_any = false;
};

// A PDF document read from memory, or from the file when `data` is null; null when MuPDF
// cannot read it.
fz_document *OpenPdf(fz_context *ctx, const char *data, std::size_t size, const char *path)
{
    fz_stream *stream = nullptr;
    pdf_document *document = nullptr;
    fz_var(stream);
    fz_var(document);
    fz_try(ctx)
    {
        stream =
            data ? fz_open_memory(ctx, reinterpret_cast<const unsigned char *>(data), size) : fz_open_file(ctx, path);
        document = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx)
    {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        document = nullptr;
    }
    return document ? &document->super : nullptr;
}

// -1 when the page tree cannot be read.
int CountPages(fz_context *ctx, fz_document *document)
{
    int pages = -1;
    fz_var(pages);
    fz_try(ctx)
    {
        pages = fz_count_pages(ctx, document);
    }
    fz_catch(ctx)
    {
        pages = -1;
    }
    return pages;
}

// True when the document opens: without a password, or with this one, the owner's or the
// user's (MuPDF tries both).
bool Unlock(fz_context *ctx, fz_document *document, const char *password)
{
    bool unlocked = false;
    fz_var(unlocked);
    fz_try(ctx)
    {
        unlocked = !fz_needs_password(ctx, document) || (password && fz_authenticate_password(ctx, document, password));
    }
    fz_catch(ctx)
    {
        unlocked = false;
    }
    return unlocked;
}

fz_page *LoadPage(fz_context *ctx, fz_document *document, int index)
{
    fz_page *page = nullptr;
    fz_var(page);
    fz_try(ctx)
    {
        page = fz_load_page(ctx, document, index);
    }
    fz_catch(ctx)
    {
        page = nullptr;
    }
    return page;
}

fz_stext_page *ExtractText(fz_context *ctx, fz_page *page)
{
    // Ligatures spelled out and white space as spaces; characters outside the page are not
    // shown, so they are left out, as poppler does.
    fz_stext_options options = {};
    options.flags = FZ_STEXT_MEDIABOX_CLIP | FZ_STEXT_DEHYPHENATE;
    fz_stext_page *text = nullptr;
    fz_var(text);
    fz_try(ctx)
    {
        text = fz_new_stext_page_from_page(ctx, page, &options);
    }
    fz_catch(ctx)
    {
        text = nullptr;
    }
    return text;
}

// The page's size in points; empty when MuPDF cannot tell it.
fz_rect PageBounds(fz_context *ctx, fz_page *page)
{
    fz_rect bounds = fz_empty_rect;
    fz_var(bounds);
    fz_try(ctx)
    {
        bounds = fz_bound_page(ctx, page);
    }
    fz_catch(ctx)
    {
        bounds = fz_empty_rect;
    }
    return bounds;
}

// The page in 8-bit grey on white at this resolution; null when MuPDF cannot render it.
fz_pixmap *RenderGrey(fz_context *ctx, fz_page *page, double dpi)
{
    fz_pixmap *pixmap = nullptr;
    fz_var(pixmap);
    fz_try(ctx)
    {
        const float scale = float(dpi / 72.0);
        pixmap = fz_new_pixmap_from_page(ctx, page, fz_scale(scale, scale), fz_device_gray(ctx), 0);
    }
    fz_catch(ctx)
    {
        pixmap = nullptr;
    }
    return pixmap;
}

void AppendUtf16(std::vector<unsigned short> &out, int c)
{
    // A line break inside a line would split it; a form feed would end the page early.
    if (c == '\n' || c == '\r' || c == '\f' || c == '\v')
        c = ' ';
    if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out.push_back(0xFFFD);
    } else if (c >= 0x10000) {
        out.push_back(static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<unsigned short>(c));
    }
}

// A line feed ends each line and one more each block, as poppler ends its paragraphs.
void AppendStructuredText(std::vector<unsigned short> &out, const fz_stext_page *text)
{
    for (const fz_stext_block *block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line *line = block->u.t.first_line; line; line = line->next) {
            for (const fz_stext_char *c = line->first_char; c; c = c->next)
                AppendUtf16(out, c->c);
            out.push_back('\n');
        }
        out.push_back('\n');
    }
}

class MupdfPages : public DocumentPages
{
public:
    MupdfPages(fz_context *context, fz_document *document, int pages)
        : m_context(context)
        , m_document(document)
        , m_pages(pages)
    {
    }
    ~MupdfPages() override { fz_drop_page(m_context, m_page); }
    MupdfPages(const MupdfPages &) = delete;
    MupdfPages &operator=(const MupdfPages &) = delete;

    int count() const override { return m_pages; }

    bool load(int index) override
    {
        fz_drop_page(m_context, m_page);
        m_text.clear();
        m_page = LoadPage(m_context, m_document, index);
        if (!m_page)
            return false;
        if (fz_stext_page *text = ExtractText(m_context, m_page)) {
            AppendStructuredText(m_text, text);
            fz_drop_stext_page(m_context, text);
        }
        return true;
    }

    std::span<const unsigned short> text() const override { return m_text; }

    bool rendersBlank() override
    {
        const fz_rect box = PageBounds(m_context, m_page);
        const double dpi = BlankTestDpiFor(box.x1 - box.x0, box.y1 - box.y0);
        if (dpi <= 0)
            return false;
        const RenderProblems problems(m_context);
        fz_pixmap *pixmap = RenderGrey(m_context, m_page, dpi);
        if (!pixmap)
            return false;
        const bool blank = !problems.any()
                           && ShowsNothing(fz_pixmap_samples(m_context, pixmap), fz_pixmap_width(m_context, pixmap),
                                           fz_pixmap_height(m_context, pixmap), fz_pixmap_stride(m_context, pixmap));
        fz_drop_pixmap(m_context, pixmap);
        return blank;
    }

    PageOcrOutcome readByOcr(OcrEngine &engine) override
    {
        const fz_rect box = PageBounds(m_context, m_page);
        if (!(box.x1 - box.x0 > 0) || !(box.y1 - box.y0 > 0))
            return {{}, OcrFailure::Empty};
        const double dpi = OcrDpiFor(box.x1 - box.x0, box.y1 - box.y0);
        const RenderProblems problems(m_context);
        fz_pixmap *pixmap = RenderGrey(m_context, m_page, dpi);
        if (!pixmap)
            return {{}, problems.any() ? OcrFailure::Damaged : OcrFailure::Render};
        PageOcrOutcome read = ReadRenderedPage(fz_pixmap_samples(m_context, pixmap), fz_pixmap_width(m_context, pixmap),
                                               fz_pixmap_height(m_context, pixmap), fz_pixmap_stride(m_context, pixmap),
                                               dpi, problems.any(), engine);
        fz_drop_pixmap(m_context, pixmap);
        return read;
    }

private:
    fz_context *m_context;
    fz_document *m_document;
    int m_pages;
    fz_page *m_page = nullptr;
    std::vector<unsigned short> m_text;
};

class MupdfOpener : public DocumentOpener
{
public:
    explicit MupdfOpener(MupdfSession &session)
        : m_session(session)
    {
    }

    std::variant<DocumentPages *, CommandOutcome> open(const ConverterCommand &command,
                                                       const struct stat &pdfStat) override
    {
        MupdfSession &s = m_session;
        const std::string password = PasswordKey(command);
        if (!s.document || !s.kept.matches(command.pdfPath, pdfStat, password)) {
            s.closeDocument();
            const bool mapped = s.mapping.map(command.pdfPath);
            fz_document *document =
                OpenPdf(s.context, mapped ? s.mapping.data() : nullptr, s.mapping.size(), command.pdfPath.c_str());
            if (!document) {
                s.mapping.unmap();
                return UnreadableFailure(command.pdfPath);
            }
            s.document = document;
            if (!Unlock(s.context, document, command.havePassword ? command.password.c_str() : nullptr)) {
                s.closeDocument();
                return PasswordFailure(command);
            }
            if (CountPages(s.context, document) <= 0) {
                s.closeDocument();
                return NoPagesFailure(command.pdfPath);
            }
            s.kept.set(command.pdfPath, pdfStat, password);
        }
        m_pages.emplace(s.context, s.document, CountPages(s.context, s.document));
        return &*m_pages;
    }

private:
    MupdfSession &m_session;
    std::optional<MupdfPages> m_pages;
};

} // namespace

MupdfSession::MupdfSession()
{
    // One context for the converter's one thread: no locks. Its store caches fonts and images
    // from page to page.
    context = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (context) {
        fz_set_error_callback(context, NoteMessage, nullptr);
        fz_set_warning_callback(context, NoteMessage, nullptr);
    }
}

MupdfSession::~MupdfSession()
{
    closeDocument();
    fz_drop_context(context);
}

void MupdfSession::closeDocument()
{
    if (document)
        fz_drop_document(context, document);
    document = nullptr;
    mapping.unmap();
    kept.clear();
}

CommandOutcome RunMupdfCommand(const std::vector<std::string> &arguments, MupdfSession &session)
{
    if (!session.context)
        return FailedCommand(ConverterExit::CannotOpen, std::string("cannot start MuPDF: ") + std::strerror(ENOMEM));
    MupdfOpener opener(session);
    return RunDocumentCommand(arguments, opener, session.ocr, session.progress);
}
