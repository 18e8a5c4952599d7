// pdftotext: writes the text of a PDF file to a text file, in reading order, as UTF-8 with
// CR LF line ends and a form feed after each page.
//
//   pdftotext [-opw PASSWORD] [-f FIRST] [-l LAST] [-ocr LANGUAGES] [--] PDF-FILE [TEXT-FILE]
//   pdftotext --page-count [-opw PASSWORD] [--] PDF-FILE
//   pdftotext --serve
//   pdftotext --poppler-version
//   pdftotext --tesseract-version
//   pdftotext --ocr-languages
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
// -ocr reads every page without text that is not blank with Tesseract, in the languages given
// as Tesseract names them ("eng", "eng+deu"): the page is rendered in grey at 300 dpi (less for
// a page that would exceed 100 million pixels) and its text takes the page's place, with the
// same line ends. Tesseract is loaded at the first such page and kept for the next commands.
//
// The text file is written under a temporary name in its folder and renamed when complete,
// so it exists only if the conversion succeeded. A page without text that shows nothing
// either (rendered at a low resolution, no pixel darker than a light grey) is blank; when
// there are blank pages, a conversion prints them on standard output as one line, "blank "
// and the pages as ascending ranges ("blank 3-7,12"); with -ocr, the same line goes on with
// the pages read by OCR ("ocr 1-2,5") and the ones it could not read, each with why
// ("ocr-failed 9:damaged,10:render": "empty" for a page without size, "damaged" when poppler
// could not draw all of it, "render" when it could not render it, "recognize" when Tesseract
// failed). A failure prints one line on stderr,
// "pdftotext: " and the reason, and the exit status says which failure it was:
//   0  the text file was written (or the page count printed)
//   1  the text file could not be written; the line ends in ": " and the system's reason
//   2  bad usage
//   3  the PDF file could not be opened, or it changed while it was read (a file cut short
//      under the converter); the line ends in ": " and the system's reason or that one
//   4  the file is not a PDF file
//   5  the PDF file is damaged
//   6  the PDF file is protected by a password and none was given
//   7  the password given is wrong
//   8  an OCR language asked for is not installed
//
// --serve runs one command after another, read from standard input, so that many files cost
// one program start. A command is its arguments (as above, without the program name), each
// ended by a NUL byte, and one more NUL byte after the last. For each command one line is
// written on standard output: its exit status, a space, and the line it would have printed
// (the page count, the pages' notes after "pages N", the number of pages converted, or the
// failure's line on stderr), then a newline. While a command reads pages by OCR, a line
// "progress N" follows each such page, N the command's pages done so far. The converter ends with
// status 0 at the end of its input. The document read last stays open for the next command,
// so the page ranges of one PDF do not read the file again each time.
//
// --poppler-version prints the version of the poppler library the converter runs with: the
// text of a PDF can change from one version to the next. --tesseract-version does the same for
// Tesseract, and --ocr-languages prints the languages Tesseract has data for, one a line.

#include "converter/ConvertCommand.h"
#include "converter/ConverterProgram.h"

#include <poppler-version.h>

int main(int argc, char *argv[])
{
    ConverterSession session;
    return RunConverterProgram(
        argc, argv,
        {"--poppler-version", [] { return poppler::version_string(); },
         [&](const std::vector<std::string> &arguments, const std::function<void(int)> &progress) {
             session.progress = progress;
             return RunCommand(arguments, session);
         }});
}
