// pdftotext: writes the text of a PDF file to a text file, in reading order, as UTF-8 with
// CR LF line ends and a form feed after each page.
//
//   pdftotext [-opw PASSWORD] [-f FIRST] [-l LAST] [--] PDF-FILE [TEXT-FILE]
//   pdftotext --page-count [-opw PASSWORD] [--] PDF-FILE
//
// -f and -l choose the pages to convert, counted from 1 and both included; they default to
// the first and the last page. A LAST past the end means the last page, and a range that
// holds no page (FIRST past the end, or after LAST) gives an empty text file. Each page's
// text depends on that page alone, so the texts of consecutive ranges, joined, are the text
// of the whole range.
//
// --page-count writes the number of pages and a newline on standard output instead; it
// fails where a conversion would (no password, damaged file...).
//
// The text file is written under a temporary name in its folder and renamed when complete,
// so it exists only if the conversion succeeded. A failure prints one line on stderr,
// "pdftotext: " and the reason, and the exit status says which failure it was:
//   0  the text file was written (or the page count printed)
//   1  the text file could not be written; the line ends in ": " and the system's reason
//   2  bad usage
//   3  the PDF file could not be opened; the line ends in ": " and the system's reason
//   4  the file is not a PDF file
//   5  the PDF file is damaged
//   6  the PDF file is protected by a password and none was given
//   7  the password given is wrong

#include "ExitStatus.h"
#include "PageText.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ConverterExit;
constexpr const char *kUsage = "usage: pdftotext [-opw PASSWORD] [-f FIRST] [-l LAST] [--] PDF-FILE [TEXT-FILE]"
                               " | pdftotext --page-count [-opw PASSWORD] [--] PDF-FILE";

// Names go into one-line messages, so control characters (a newline in a file name) are shown as '?'.
std::string Printable(const std::string &s)
{
    std::string p = s;
    for (char &c : p)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return "'" + p + "'";
}

int Fail(int status, const std::string &why)
{
    std::fprintf(stderr, "pdftotext: %s\n", why.c_str());
    return status;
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

// The temporary file being written, removed if the converter is interrupted. A fixed buffer,
// since the signal handler may only call async-signal-safe functions.
char g_tempPath[4096];

void RemoveTempAndDie(int sig)
{
    if (g_tempPath[0])
        unlink(g_tempPath);
    std::signal(sig, SIG_DFL);
    raise(sig);
}

class TempFile
{
public:
    ~TempFile() { Discard(); }

    // Creates a hidden, uniquely named file in the folder of `target`.
    bool Create(const std::string &target)
    {
        const std::size_t slash = target.find_last_of('/');
        const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        for (const std::string &pattern : {dir + "." + name + "-XXXXXX.part", dir + ".pdftotext-XXXXXX.part"}) {
            if (pattern.size() >= sizeof g_tempPath)
                continue;
            std::strcpy(g_tempPath, pattern.c_str());
            m_fd = mkstemps(g_tempPath, 5);
            if (m_fd >= 0 || errno != ENAMETOOLONG)
                break;
        }
        if (m_fd < 0) {
            g_tempPath[0] = '\0';
            return false;
        }
        // mkstemps makes the file private; the text file gets the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(m_fd, 0666 & ~mask);
        return true;
    }

    bool Write(const std::string &data)
    {
        const char *p = data.data();
        std::size_t left = data.size();
        while (left > 0) {
            const ssize_t n = write(m_fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            left -= std::size_t(n);
        }
        return true;
    }

    // Closes the file and gives it its final name.
    bool Commit(const std::string &target)
    {
        const bool ok = close(m_fd) == 0 && std::rename(g_tempPath, target.c_str()) == 0;
        m_fd = -1;
        if (ok)
            g_tempPath[0] = '\0';
        return ok;
    }

    void Discard()
    {
        const int saved = errno;
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        if (g_tempPath[0])
            unlink(g_tempPath);
        g_tempPath[0] = '\0';
        errno = saved;
    }

private:
    int m_fd = -1;
};

void IgnorePopplerMessages(const std::string &, void *) {}

// A page number: decimal digits only, at least 1. Anything else (a sign, a space, an
// overflow) gives 0.
int ParsePageNumber(const std::string &text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(text);
}

}  // namespace

int main(int argc, char *argv[])
{
    std::string password;
    bool havePassword = false;
    std::string paths[2];
    int pathCount = 0;
    bool optionsEnded = false;
    bool pageCountOnly = false;
    bool rangeGiven = false;
    int firstPage = 1;
    int lastPage = std::numeric_limits<int>::max();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "-opw") {
            if (++i == argc)
                return Fail(BadUsage, std::string("-opw needs a password; ") + kUsage);
            password = argv[i];
            havePassword = true;
        } else if (!optionsEnded && (arg == "-f" || arg == "-l")) {
            const int page = ++i == argc ? 0 : ParsePageNumber(argv[i]);
            if (page == 0)
                return Fail(BadUsage, arg + " needs a page number from 1; " + kUsage);
            (arg == "-f" ? firstPage : lastPage) = page;
            rangeGiven = true;
        } else if (!optionsEnded && arg == "--page-count") {
            pageCountOnly = true;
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
    if (pageCountOnly && (rangeGiven || pathCount == 2))
        return Fail(BadUsage, std::string("--page-count takes no page range and no text file; ") + kUsage);

    const std::string &pdfPath = paths[0];
    const std::string textPath = pageCountOnly ? std::string()
                                 : pathCount == 2 ? paths[1]
                                                  : DefaultTextPath(pdfPath);

    struct stat pdfStat;
    if (stat(pdfPath.c_str(), &pdfStat) != 0)
        return Fail(CannotOpen, "cannot open " + Printable(pdfPath) + ": " + std::strerror(errno));
    if (S_ISDIR(pdfStat.st_mode))
        return Fail(CannotOpen, "cannot open " + Printable(pdfPath) + ": " + std::strerror(EISDIR));
    struct stat textStat;
    if (!pageCountOnly && stat(textPath.c_str(), &textStat) == 0 && textStat.st_dev == pdfStat.st_dev
        && textStat.st_ino == pdfStat.st_ino)
        return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": it would replace the PDF file");

    // A damaged file makes poppler report every problem it meets; the one line below says enough.
    poppler::set_debug_error_function(IgnorePopplerMessages, nullptr);

    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdfPath));
    if (!doc) {
        if (access(pdfPath.c_str(), R_OK) != 0)
            return Fail(CannotOpen, "cannot open " + Printable(pdfPath) + ": " + std::strerror(errno));
        if (!StartsLikePdf(pdfPath))
            return Fail(NotPdf, Printable(pdfPath) + " is not a PDF file");
        return Fail(Damaged, Printable(pdfPath) + " is damaged and cannot be read");
    }
    // The password may be either: the owner's opens the file as well as the user's.
    // unlock() returns true when it fails.
    if (doc->is_locked() && (!havePassword || doc->unlock(password, password))) {
        if (!havePassword)
            return Fail(PasswordNeeded, Printable(pdfPath) + " is protected by a password; give it with -opw");
        return Fail(WrongPassword, "wrong password for " + Printable(pdfPath));
    }
    const int pageCount = doc->pages();
    if (pageCount <= 0)
        return Fail(Damaged, Printable(pdfPath) + " is damaged and cannot be read (no pages)");

    if (pageCountOnly) {
        std::printf("%d\n", pageCount);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return Fail(CannotWrite, std::string("cannot write the page count: ") + std::strerror(errno));
        return 0;
    }

    TempFile out;
    if (!out.Create(textPath))
        return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": " + std::strerror(errno));
    for (const int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE})
        std::signal(sig, RemoveTempAndDie);

    // One page at a time, so memory stays small however long the document is.
    std::string buffer;
    for (int i = firstPage - 1; i < std::min(lastPage, pageCount); ++i) {
        buffer.clear();
        const std::unique_ptr<poppler::page> page(doc->create_page(i));
        // A page poppler cannot read yields no text, but still its form feed.
        if (page) {
            const poppler::ustring text = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
            AppendPageText(buffer, text);
        } else {
            AppendPageText(buffer, {});
        }
        if (!out.Write(buffer))
            return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": " + std::strerror(errno));
    }
    if (!out.Commit(textPath))
        return Fail(CannotWrite, "cannot write " + Printable(textPath) + ": " + std::strerror(errno));
    return Converted;
}
