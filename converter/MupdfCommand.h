#pragma once

#include "converter/CommandLine.h"
#include "converter/DocumentFile.h"
#include "converter/OcrEngine.h"

#include <functional>
#include <string>
#include <vector>

struct fz_context;
struct fz_document;

// What MuPDF's converter keeps from one command to the next: MuPDF's one context (the
// converter runs one thread), the document read last with the file mapping it reads from,
// and the OCR engine.
struct MupdfSession
{
    MupdfSession();
    ~MupdfSession();
    MupdfSession(const MupdfSession &) = delete;
    MupdfSession &operator=(const MupdfSession &) = delete;

    // Drops the document kept open and unmaps its file.
    void closeDocument();

    fz_context *context = nullptr;
    FileMapping mapping; // the document reads from it
    fz_document *document = nullptr;
    KeptDocumentKey kept;
    OcrEngine ocr; // loaded at the first page that needs it
    // Told the command's pages done after each page read by OCR; --serve writes it out.
    std::function<void(int pagesDone)> progress;
};

// Runs one converter command, given as its arguments without the program name.
CommandOutcome RunMupdfCommand(const std::vector<std::string> &arguments, MupdfSession &session);
