#pragma once

#include "converter/CommandLine.h"

#include <functional>
#include <string>
#include <vector>

// What the converters built on different PDF libraries share as programs: the command line
// with its one-shot and --serve forms, the version options and the exit statuses of
// pdftotext's header comment (converter/main.cpp).
struct ConverterProgram
{
    // The option that prints the PDF library's version ("--poppler-version"), and that version.
    std::string versionOption;
    std::function<std::string()> libraryVersion;
    // Runs one command, given as its arguments without the program name; `progress`, set in
    // --serve mode only, is told the command's pages done after each page read by OCR.
    std::function<CommandOutcome(const std::vector<std::string> &arguments,
                                 const std::function<void(int pagesDone)> &progress)>
        run;
};

// The converter's main(): the whole program but its library.
int RunConverterProgram(int argc, char *argv[], const ConverterProgram &program);
