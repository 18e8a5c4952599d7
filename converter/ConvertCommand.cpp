#include "ConvertCommand.h"

#include "BusError.h"
#include "ExitStatus.h"
#include "PageText.h"
#include "TempFile.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <variant>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace ConverterExit;
constexpr std::size_t WriteSize = 1 << 16;
constexpr const char *kUsage = "usage: pdftotext [-opw PASSWORD] [-f FIRST] [-l LAST] [--] PDF-FILE [TEXT-FILE]"
                               " | pdftotext --page-count [-opw PASSWORD] [--] PDF-FILE"
                               " | pdftotext --serve";

// Names go into one-line messages, so control characters (a newline in a file name) are shown as '?'.
std::string Printable(const std::string &s)
{
    std::string p = s;
    for (char &c : p)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return "'" + p + "'";
}

CommandOutcome Fail(int status, const std::string &why)
{
    return {status, "pdftotext: " + why, {}};
}

// "a/b.pdf" -> "a/b.txt", "a.b/c" -> "a.b/c.txt": only a dot in the file name itself counts,
// and a leading dot (".profile") starts a name, not an extension.
std::string DefaultTextPath(const std::string &pdfPath)
{
    const std::size_t nameStart = pdfPath.find_last_of('/') + 1;  // npos + 1 == 0
    const std::size_t dot = pdfPath.find_last_of('.');
    if (dot != std::string::npos && dot > nameStart)
        return pdfPath.substr(0, dot) + ".txt";
    return pdfPath + ".txt";
}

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

// A page number: decimal digits only, at least 1. Anything else (a sign, a space, an
// overflow) gives 0.
int ParsePageNumber(const std::string &text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(text);
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

struct Command
{
    std::string password;
    bool havePassword = false;
    std::string pdfPath;
    std::string textPath;
    bool pageCountOnly = false;
    int firstPage = 1;
    int lastPage = std::numeric_limits<int>::max();
};

// The command, or the bad-usage outcome.
std::variant<Command, CommandOutcome> Parse(const std::vector<std::string> &arguments)
{
    Command command;
    std::string paths[2];
    int pathCount = 0;
    bool optionsEnded = false;
    bool rangeGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "-opw") {
            if (++i == arguments.size())
                return Fail(BadUsage, std::string("-opw needs a password; ") + kUsage);
            command.password = arguments[i];
            command.havePassword = true;
        } else if (!optionsEnded && (arg == "-f" || arg == "-l")) {
            const int page = ++i == arguments.size() ? 0 : ParsePageNumber(arguments[i]);
            if (page == 0)
                return Fail(BadUsage, arg + " needs a page number from 1; " + kUsage);
            (arg == "-f" ? command.firstPage : command.lastPage) = page;
            rangeGiven = true;
        } else if (!optionsEnded && arg == "--page-count") {
            command.pageCountOnly = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return Fail(BadUsage, "unknown option " + Printable(arg) + "; " + kUsage);
        } else if (pathCount == 2) {
            return Fail(BadUsage, "too many arguments; " + std::string(kUsage));
        } else {
            paths[pathCount++] = arg;
        }
    }
    if (pathCount == 0)
        return Fail(BadUsage, std::string("no PDF file given; ") + kUsage);
    if (paths[0].empty() || (pathCount == 2 && paths[1].empty()))
        return Fail(BadUsage, std::string("empty file name; ") + kUsage);
    if (command.pageCountOnly && (rangeGiven || pathCount == 2))
        return Fail(BadUsage, std::string("--page-count takes no page range and no text file; ") + kUsage);
    command.pdfPath = paths[0];
    command.textPath = command.pageCountOnly ? std::string()
                       : pathCount == 2      ? paths[1]
                                             : DefaultTextPath(command.pdfPath);
    return command;
}

void IgnorePopplerMessages(const std::string &, void *) {}

// Opens and unlocks the document, or reuses the one kept open.
std::variant<poppler::document *, CommandOutcome> Open(const Command &command, const struct stat &pdfStat,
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
            return Fail(CannotOpen, "cannot open " + Printable(pdfPath) + ": " + std::strerror(errno));
        if (!StartsLikePdf(pdfPath))
            return Fail(NotPdf, Printable(pdfPath) + " is not a PDF file");
        return Fail(Damaged, Printable(pdfPath) + " is damaged and cannot be read");
    }
    // The password may be either: the owner's opens the file as well as the user's.
    // unlock() returns true when it fails.
    if (doc->is_locked() && (!command.havePassword || doc->unlock(command.password, command.password))) {
        if (!command.havePassword)
            return Fail(PasswordNeeded, Printable(pdfPath) + " is protected by a password; give it with -opw");
        return Fail(WrongPassword, "wrong password for " + Printable(pdfPath));
    }
    if (doc->pages() <= 0)
        return Fail(Damaged, Printable(pdfPath) + " is damaged and cannot be read (no pages)");
    poppler::document *kept = doc.get();
    opened.keep(std::move(doc), pdfPath, pdfStat, password);
    return kept;
}

CommandOutcome Convert(const Command &command, poppler::document &doc)
{
    const std::string &textPath = command.textPath;
    TempFile out;
    if (!out.Create(textPath))
        return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": " + std::strerror(errno));

    // Written some pages at a time, so memory stays small however long the document is.
    std::string buffer;
    const int last = std::min(command.lastPage, doc.pages());
    for (int i = command.firstPage - 1; i < last; ++i) {
        if (buffer.size() >= WriteSize) {
            if (!out.Write(buffer))
                return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": " + std::strerror(errno));
            buffer.clear();
        }
        const std::unique_ptr<poppler::page> page(doc.create_page(i));
        // A page poppler cannot read yields no text, but still its form feed.
        if (page) {
            const poppler::ustring text = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
            AppendPageText(buffer, text);
        } else {
            AppendPageText(buffer, {});
        }
    }
    if (!out.Write(buffer))
        return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": " + std::strerror(errno));
    if (!out.Commit(textPath))
        return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": " + std::strerror(errno));
    return {};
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

void OpenDocument::keep(std::unique_ptr<poppler::document> document, const std::string &path,
                        const struct stat &file, const std::string &password)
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

CommandOutcome RunCommand(const std::vector<std::string> &arguments, OpenDocument &opened)
{
    const auto parsed = Parse(arguments);
    if (const auto *failure = std::get_if<CommandOutcome>(&parsed))
        return *failure;
    const Command &command = std::get<Command>(parsed);
    const std::string &pdfPath = command.pdfPath;
    const std::string &textPath = command.textPath;

    struct stat pdfStat;
    if (stat(pdfPath.c_str(), &pdfStat) != 0)
        return Fail(CannotOpen, "cannot open " + Printable(pdfPath) + ": " + std::strerror(errno));
    if (S_ISDIR(pdfStat.st_mode))
        return Fail(CannotOpen, "cannot open " + Printable(pdfPath) + ": " + std::strerror(EISDIR));
    struct stat textStat;
    if (!command.pageCountOnly && stat(textPath.c_str(), &textStat) == 0 && textStat.st_dev == pdfStat.st_dev
        && textStat.st_ino == pdfStat.st_ino)
        return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": it would replace the PDF file");

    PrepareChangedAnswer(Printable(pdfPath));
    const auto doc = Open(command, pdfStat, opened);
    if (const auto *failure = std::get_if<CommandOutcome>(&doc))
        return *failure;
    poppler::document &document = *std::get<poppler::document *>(doc);
    if (command.pageCountOnly)
        return {Converted, {}, std::to_string(document.pages()) + "\n"};
    return Convert(command, document);
}
