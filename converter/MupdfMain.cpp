// pdftotext-mupdf: pdftotext (see main.cpp) on MuPDF instead of poppler. The same command
// line, the same --serve protocol, the same text file format, exit statuses and failure lines,
// so that Tallivorn runs either; only --poppler-version is --mupdf-version here, printing the
// version of MuPDF the converter was built with (it is linked in).
//
// The pages' texts agree with poppler's in their words; their lines and the order of a page's
// blocks may differ, MuPDF keeping the order in which the page draws its text.

#include "converter/ConverterProgram.h"
#include "converter/MupdfCommand.h"

#include <mupdf/fitz/version.h>

int main(int argc, char *argv[])
{
    MupdfSession session;
    return RunConverterProgram(
        argc, argv,
        {"--mupdf-version", [] { return std::string(FZ_VERSION); },
         [&](const std::vector<std::string> &arguments, const std::function<void(int)> &progress) {
             session.progress = progress;
             return RunMupdfCommand(arguments, session);
         }});
}
