#include "ConvertCommand.h"

#include "converter/BlankPage.h"
#include "converter/BusError.h"
#include "converter/ExitStatus.h"
#include "converter/PageOcr.h"
#include "converter/PageText.h"
#include "converter/ServeProtocol.h"
#include "converter/TempFile.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <variant>

namespace {

using namespace ConverterExit;
constexpr std::size_t WriteSize = 1 << 16;

bool StartsLikePdf(const std::string &path)
{
    // poppler accepts the header anywhere in the first kilobyte.
    char head[1024];
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return std::string_view(head, n).find("%PDF-") != std::string_view::npos;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void IgnorePopplerMessages(const std::string &, void *) {}

// Opens and unlocks the document, or reuses the one kept open.
std::variant<poppler::document *, CommandOutcome> Open(const ConverterCommand &command, const struct stat &pdfStat,
                                                       OpenDocument &opened)
{
    const std::string &pdfPath = command.pdfPath;
    // No password and an empty one are different requests.
    const std::string password = command.havePassword ? "=" + command.password : std::string();
    if (poppler::document *doc = opened.find(pdfPath, pdfStat, password))
        return doc;
    opened.clear();

    // A damaged file makes poppler report every problem it meets; the one line we print says enough.
    poppler::set_debug_error_function(IgnorePopplerMessages, nullptr);
    std::unique_ptr<poppler::document> doc = opened.load(pdfPath);
    if (!doc) {
        if (access(pdfPath.c_str(), R_OK) != 0)
            return FailedCommand(CannotOpen, "cannot open " + PrintableName(pdfPath) + ": " + std::strerror(errno));
        if (!StartsLikePdf(pdfPath))
            return FailedCommand(NotPdf, PrintableName(pdfPath) + " is not a PDF file");
        return FailedCommand(Damaged, PrintableName(pdfPath) + " is damaged and cannot be read");
    }
    // The password may be either: the owner's opens the file as well as the user's.
    // unlock() returns true when it fails.
    if (doc->is_locked() && (!command.havePassword || doc->unlock(command.password, command.password))) {
        if (!command.havePassword)
            return FailedCommand(PasswordNeeded,
                                 PrintableName(pdfPath) + " is protected by a password; give it with -opw");
        return FailedCommand(WrongPassword, "wrong password for " + PrintableName(pdfPath));
    }
    if (doc->pages() <= 0)
        return FailedCommand(Damaged, PrintableName(pdfPath) + " is damaged and cannot be read (no pages)");
    poppler::document *kept = doc.get();
    opened.keep(std::move(doc), pdfPath, pdfStat, password);
    return kept;
}

// The failure of a command whose OCR languages cannot be loaded, naming the first one missing.
CommandOutcome MissingLanguage(const std::string &languages)
{
    const std::vector<std::string> installed = InstalledOcrLanguages();
    for (const std::string &language : SplitOcrLanguages(languages)) {
        if (std::find(installed.begin(), installed.end(), language) == installed.end())
            return FailedCommand(OcrLanguageMissing,
                                 "the OCR language " + PrintableName(language) + " is not installed");
    }
    return FailedCommand(OcrLanguageMissing, "the OCR languages " + PrintableName(languages) + " cannot be loaded");
}

CommandOutcome Convert(const ConverterCommand &command, poppler::document &doc, ConverterSession &session)
{
    const std::string &textPath = command.textPath;
    TempFile out;
    if (!out.Create(textPath))
        return FailedCommand(CannotWrite, "cannot write " + PrintableName(textPath) + ": " + std::strerror(errno));

    // Written some pages at a time, so memory stays small however long the document is.
    std::string buffer;
    ConversionNotes notes;
    const bool ocr = !command.ocrLanguages.empty();
    bool ocrLoaded = false;
    const int last = std::min(command.lastPage, doc.pages());
    for (int i = command.firstPage - 1; i < last; ++i) {
        if (buffer.size() >= WriteSize) {
            if (!out.Write(buffer))
                return FailedCommand(CannotWrite,
                                     "cannot write " + PrintableName(textPath) + ": " + std::strerror(errno));
            buffer.clear();
        }
        const std::unique_ptr<poppler::page> page(doc.create_page(i));
        // A page poppler cannot read yields no text, but still its form feed.
        poppler::ustring text;
        if (page)
            text = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
        // Only a page without text is rendered: told blank, it is no scan whose words are lost;
        // otherwise OCR, when asked for, reads it in the place of its missing text layer.
        if (page && HoldsNoText(text) && RendersBlank(*page)) {
            AddPageSpan(notes.blank, i + 1);
        } else if (ocr && HoldsNoText(text)) {
            if (!ocrLoaded && !(ocrLoaded = session.ocr.load(command.ocrLanguages)))
                return MissingLanguage(command.ocrLanguages);
            const PageOcrOutcome read =
                page ? ReadPageByOcr(*page, session.ocr) : PageOcrOutcome{{}, OcrFailure::Render};
            if (!read.text.empty()) {
                AddPageSpan(notes.ocr, i + 1);
                AppendPageText(buffer, read.text);
            } else {
                if (!read.failure.empty())
                    notes.ocrFailed.emplace_back(i + 1, read.failure);
                AppendPageText(buffer, text);
            }
            if (session.progress)
                session.progress(i + 2 - command.firstPage);
            continue;
        }
        AppendPageText(buffer, text);
    }
    if (!out.Write(buffer))
        return FailedCommand(CannotWrite, "cannot write " + PrintableName(textPath) + ": " + std::strerror(errno));
    if (!out.Commit(textPath))
        return FailedCommand(CannotWrite, "cannot write " + PrintableName(textPath) + ": " + std::strerror(errno));
    notes.pages = std::max(0, last - command.firstPage + 1);
    const std::string answer = ConversionNotesText(notes, false);
    return {Converted, {}, answer.empty() ? answer : answer + "\n", notes.pages};
}

} // namespace

OpenDocument::OpenDocument() = default;

OpenDocument::~OpenDocument()
{
    clear();
}

std::unique_ptr<poppler::document> OpenDocument::load(const std::string &path)
{
    clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat file;
    if (fd >= 0 && fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0
        && file.st_size <= std::numeric_limits<int>::max()) {
        void *mapping = mmap(nullptr, std::size_t(file.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            m_mapping = mapping;
            m_mappedSize = std::size_t(file.st_size);
            WatchMapping(m_mapping, m_mappedSize);
        }
    }
    if (fd >= 0)
        close(fd);
    if (!m_mapping)
        return std::unique_ptr<poppler::document>(poppler::document::load_from_file(path));
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(static_cast<const char *>(m_mapping), int(m_mappedSize)));
    if (!document)
        unmap();
    return document;
}

void OpenDocument::unmap()
{
    WatchMapping(nullptr, 0);
    if (m_mapping)
        munmap(m_mapping, m_mappedSize);
    m_mapping = nullptr;
    m_mappedSize = 0;
}

poppler::document *OpenDocument::find(const std::string &path, const struct stat &file,
                                      const std::string &password) const
{
    if (!m_document || path != m_path || password != m_password || !SameFile(file, m_file))
        return nullptr;
    return m_document.get();
}

void OpenDocument::keep(std::unique_ptr<poppler::document> document, const std::string &path, const struct stat &file,
                        const std::string &password)
{
    m_document = std::move(document);
    m_path = path;
    m_file = file;
    m_password = password;
}

void OpenDocument::clear()
{
    m_document.reset();
    unmap();
    m_path.clear();
    m_password.clear();
}

CommandOutcome RunCommand(const std::vector<std::string> &arguments, ConverterSession &session)
{
    OpenDocument &opened = session.opened;
    const auto parsed = ParseCommand(arguments);
    if (const auto *failure = std::get_if<CommandOutcome>(&parsed))
        return *failure;
    const ConverterCommand &command = std::get<ConverterCommand>(parsed);
    const std::string &pdfPath = command.pdfPath;
    const std::string &textPath = command.textPath;

    struct stat pdfStat;
    if (stat(pdfPath.c_str(), &pdfStat) != 0)
        return FailedCommand(CannotOpen, "cannot open " + PrintableName(pdfPath) + ": " + std::strerror(errno));
    if (S_ISDIR(pdfStat.st_mode))
        return FailedCommand(CannotOpen, "cannot open " + PrintableName(pdfPath) + ": " + std::strerror(EISDIR));
    struct stat textStat;
    if (!command.pageCountOnly && stat(textPath.c_str(), &textStat) == 0 && textStat.st_dev == pdfStat.st_dev
        && textStat.st_ino == pdfStat.st_ino)
        return FailedCommand(CannotWrite,
                             "cannot write " + PrintableName(textPath) + ": it would replace the PDF file");

    PrepareChangedAnswer(PrintableName(pdfPath));
    const auto doc = Open(command, pdfStat, opened);
    if (const auto *failure = std::get_if<CommandOutcome>(&doc))
        return *failure;
    poppler::document &document = *std::get<poppler::document *>(doc);
    if (command.pageCountOnly)
        return {Converted, {}, std::to_string(document.pages()) + "\n"};
    return Convert(command, document, session);
}
