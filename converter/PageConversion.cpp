/*
 * Runs one converter command for whichever PDF library supplies the pages. RunDocumentCommand
 * parses the arguments, checks the PDF and text paths with stat, asks the DocumentOpener for the
 * pages, then either answers the page count or hands over to Convert. Convert walks the asked page
 * range, appends each page's text to a buffer written to a TempFile in chunks, and calls Commit
 * only once every page is done. Pages without text are first tested for blankness; when OCR
 * languages are given, the rest are read by the OcrEngine, which is loaded at the first page that
 * needs it. The failure helpers turn opening problems into the shared exit statuses and messages.
 */
#include "PageConversion.h"

#include "converter/BlankPage.h"
#include "converter/BusError.h"
#include "converter/DocumentFile.h"
#include "converter/ExitStatus.h"
#include "converter/OcrEngine.h"
#include "converter/PageText.h"
#include "converter/ServeProtocol.h"
#include "converter/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

using namespace ConverterExit;
// The buffer is flushed once it holds at least this many bytes (64 KiB) before the next page, so
// it may exceed it by one page's text.
constexpr std::size_t WriteSize = 1 << 16;

// The failure of a command whose OCR languages cannot be loaded, naming the first one missing.
CommandOutcome MissingLanguage(const std::string &languages)
{
    // Only reached after load failed: when every named language is installed, the loop finds none
    // missing and the whole list is named instead.
    const std::vector<std::string> installed = InstalledOcrLanguages();
    for (const std::string &language : SplitOcrLanguages(languages)) {
        if (std::find(installed.begin(), installed.end(), language) == installed.end())
            return FailedCommand(OcrLanguageMissing,
                                 "the OCR language " + PrintableName(language) + " is not installed");
    }
    return FailedCommand(OcrLanguageMissing, "the OCR languages " + PrintableName(languages) + " cannot be loaded");
}

CommandOutcome CannotWriteText(const std::string &textPath)
{
    // strerror(errno) must come straight after the failing call, before anything else can change
    // errno.
    return FailedCommand(CannotWrite, "cannot write " + PrintableName(textPath) + ": " + std::strerror(errno));
}

CommandOutcome Convert(const ConverterCommand &command, DocumentPages &doc, OcrEngine &engine,
                       const std::function<void(int)> &progress)
{
    const std::string &textPath = command.textPath;
    // Each early return below skips the Commit call at the end.
    TempFile out;
    if (!out.Create(textPath))
        return CannotWriteText(textPath);

    // Written some pages at a time, so memory stays small however long the document is.
    std::string buffer;
    ConversionNotes notes;
    const bool ocr = !command.ocrLanguages.empty();
    bool ocrLoaded = false;
    // Pages are numbered from 1 and i from 0: firstPage 3 and lastPage 5 give i = 2, 3, 4; a
    // lastPage beyond the document is cut to its count, and a firstPage past it runs no page.
    const int last = std::min(command.lastPage, doc.count());
    for (int i = command.firstPage - 1; i < last; ++i) {
        // The flush comes before a page rather than after it, so the last chunk is left for the
        // Write at the end.
        if (buffer.size() >= WriteSize) {
            if (!out.Write(buffer))
                return CannotWriteText(textPath);
            buffer.clear();
        }
        // A page the library cannot read yields no text, but still its form feed.
        const bool loaded = doc.load(i);
        const std::span<const unsigned short> text = loaded ? doc.text() : std::span<const unsigned short>();
        // Only a page without text is rendered: told blank, it is no scan whose words are lost;
        // otherwise OCR, when asked for, reads it in the place of its missing text layer.
        if (loaded && HoldsNoText(text) && doc.rendersBlank()) {
            AddPageSpan(notes.blank, i + 1);
        } else if (ocr && HoldsNoText(text)) {
            // The assignment loads the engine at most once per command; a failure ends the whole
            // command, and the pages already written are never committed.
            if (!ocrLoaded && !(ocrLoaded = engine.load(command.ocrLanguages)))
                return MissingLanguage(command.ocrLanguages);
            const PageOcrOutcome read = loaded ? doc.readByOcr(engine) : PageOcrOutcome{{}, OcrFailure::Render};
            if (!read.text.empty()) {
                AddPageSpan(notes.ocr, i + 1);
                AppendPageText(buffer, read.text);
            } else {
                if (!read.failure.empty())
                    notes.ocrFailed.emplace_back(i + 1, read.failure);
                // With no OCR text the page keeps its own, empty, text so its form feed still
                // appears; an empty failure means OCR found nothing without error and goes
                // unnoted.
                AppendPageText(buffer, text);
            }
            // Counts pages done from firstPage: with firstPage 3, page i = 4 reports 3.
            if (progress)
                progress(i + 2 - command.firstPage);
            continue;
        }
        AppendPageText(buffer, text);
    }
    if (!out.Write(buffer) || !out.Commit(textPath))
        return CannotWriteText(textPath);
    // The range's size, e.g. 3 for pages 3 to 5, and 0 rather than negative when firstPage lies
    // past the last page.
    notes.pages = std::max(0, last - command.firstPage + 1);
    const std::string answer = ConversionNotesText(notes, false);
    // A line feed is added only when there is something to say.
    return {Converted, {}, answer.empty() ? answer : answer + "\n", notes.pages};
}

} // namespace

CommandOutcome UnreadableFailure(const std::string &pdfPath)
{
    // Checked in this order: an unreadable file, then a missing header, and only then a damaged
    // PDF.
    if (access(pdfPath.c_str(), R_OK) != 0)
        return FailedCommand(CannotOpen, "cannot open " + PrintableName(pdfPath) + ": " + std::strerror(errno));
    if (!StartsLikePdf(pdfPath))
        return FailedCommand(NotPdf, PrintableName(pdfPath) + " is not a PDF file");
    return FailedCommand(Damaged, PrintableName(pdfPath) + " is damaged and cannot be read");
}

CommandOutcome PasswordFailure(const ConverterCommand &command)
{
    if (!command.havePassword)
        return FailedCommand(PasswordNeeded,
                             PrintableName(command.pdfPath) + " is protected by a password; give it with -opw");
    return FailedCommand(WrongPassword, "wrong password for " + PrintableName(command.pdfPath));
}

CommandOutcome NoPagesFailure(const std::string &pdfPath)
{
    return FailedCommand(Damaged, PrintableName(pdfPath) + " is damaged and cannot be read (no pages)");
}

std::string PasswordKey(const ConverterCommand &command)
{
    // The "=" prefix keeps an empty password ("=") apart from none ("").
    return command.havePassword ? "=" + command.password : std::string();
}

CommandOutcome RunDocumentCommand(const std::vector<std::string> &arguments, DocumentOpener &opener, OcrEngine &ocr,
                                  const std::function<void(int)> &progress)
{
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
    // Writing the text would replace the PDF itself when both paths name the same device and
    // inode; a page-count command writes no text, so it is not checked.
    if (!command.pageCountOnly && stat(textPath.c_str(), &textStat) == 0 && textStat.st_dev == pdfStat.st_dev
        && textStat.st_ino == pdfStat.st_ino)
        return FailedCommand(CannotWrite,
                             "cannot write " + PrintableName(textPath) + ": it would replace the PDF file");

    PrepareChangedAnswer(PrintableName(pdfPath));
    const auto doc = opener.open(command, pdfStat);
    if (const auto *failure = std::get_if<CommandOutcome>(&doc))
        return *failure;
    DocumentPages &document = *std::get<DocumentPages *>(doc);
    if (command.pageCountOnly)
        return {Converted, {}, std::to_string(document.count()) + "\n"};
    return Convert(command, document, ocr, progress);
}
