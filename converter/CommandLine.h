#pragma once

#include <limits>
#include <string>
#include <variant>
#include <vector>

// What one command did: the exit status that tells it (see ExitStatus.h), the line to print
// on stderr for a failure ("pdftotext: " and the reason, without a newline), and what to
// print on stdout (the page count and a newline).
struct CommandOutcome
{
    int status = 0;
    std::string message;
    std::string output;
    // For a conversion, how many pages it converted; --serve answers tell it.
    int pagesConverted = -1;
};

// One converter command, as its arguments ask for it.
struct ConverterCommand
{
    std::string password;
    bool havePassword = false;
    std::string pdfPath;
    std::string textPath; // empty for --page-count
    bool pageCountOnly = false;
    int firstPage = 1;
    int lastPage = std::numeric_limits<int>::max();
    // The languages pages without text are read in by OCR ("eng+deu"); empty for no OCR.
    std::string ocrLanguages;

    bool operator==(const ConverterCommand &) const = default;
};

// Reads a command's arguments (without the program name): the command, or the bad-usage
// outcome that says what is wrong with them.
std::variant<ConverterCommand, CommandOutcome> ParseCommand(const std::vector<std::string> &arguments);

// The outcome of a failure: its status and "pdftotext: " followed by why.
CommandOutcome FailedCommand(int status, const std::string &why);

// A name as a failure's line shows it, in quotes: control characters (a newline in a file
// name) are shown as '?', so the line stays one line.
std::string PrintableName(const std::string &name);
