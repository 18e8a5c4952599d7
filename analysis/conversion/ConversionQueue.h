#pragma once

#include "conversion/ConversionFailure.h"
#include "conversion/Converter.h"
#include "counting/PageRanges.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What became of one file handed to a ConversionQueue.
struct ConvertedFile
{
    int row = -1;
    QString pdfPath;
    QString textPath; // empty when the file gave no text
    ConversionFailure failure;
    // Pages without text that render blank, as the converter told them.
    PageList blankPages;
    // With OCR: the pages it read, and the ones it could not read with why.
    PageList ocrPages;
    std::vector<PageProblem> ocrFailures;
};

// The page ranges that a PDF of `pages` pages is split into for `converters` converters
// working side by side; empty when splitting it is not worth it. Each range takes a share of
// the pages still left, so the ranges get smaller towards the end of the file: the
// converters take the next range as they become free, and small last ranges make them end
// close together even when one processor is slower than the other or some pages take
// longer. A range is never shorter than MinimumRangePages, so each is worth its answer, its
// own text file and the join.
// With OCR every page may be a scan that takes a second or more, so a file is split from
// fewer pages on, into smaller ranges.
std::vector<PageRange> SplitPages(int pages, int converters, bool ocr = false);

// Converts PDF files with several converters side by side, one per processor, and keeps
// every processor busy to the end: a long PDF is split into page ranges that are converted
// at the same time, and the range texts are joined in page order. A converter's page texts
// depend on their page alone, so the joined text is the text of the whole file, byte for
// byte. Files come out in the order they went in. The converters stay running from one file
// to the next: a program start costs about as much as converting a short PDF.
class ConversionQueue
{
public:
    // Only files at least splitFileSize bytes large are considered for splitting: below it
    // the page count is not worth asking for.
    explicit ConversionQueue(int converters, qint64 splitFileSize = DefaultSplitFileSize,
                             TextEngine engine = TextEngine::Poppler);
    // Ends every converter still at work; their unfinished texts stay where they were
    // being written, in the caller's folder.
    ~ConversionQueue();
    ConversionQueue(const ConversionQueue &) = delete;
    ConversionQueue &operator=(const ConversionQueue &) = delete;

    // Reads the pages without text in these languages by OCR ("eng+deu"), from the next file
    // added on. A file of large pages (OcrSplitPageSize a page or more: pictures, as a scan's
    // are) is then split into small ranges, so that OCR keeps every converter busy.
    void setOcrLanguages(const QString &languages) { m_ocrLanguages = languages; }

    // True when a file added now starts converting at once.
    bool hasRoom() const;
    // True when no converter works and none waits to start.
    bool isIdle() const;

    // Starts converting a file (when a converter is free) into textPath. The split texts of
    // a long file are written next to textPath until they are joined.
    void add(int row, const QString &pdfPath, const QString &password, const QString &textPath);

    // Waits until a converter ends and handles that one. False when keepWaiting answered
    // false first.
    bool waitForConverter(const std::function<bool()> &keepWaiting);

    // The oldest file not yet taken, once it is finished.
    std::optional<ConvertedFile> takeFinished();

    // How far the conversions have come, in files: every finished file, and for a split file
    // at work the share of its pages converted.
    double filesDone() const;
    // The pages converted: those of every finished command, and those read by OCR so far in
    // the commands at work.
    std::int64_t pagesDone() const;

    static constexpr qint64 DefaultSplitFileSize = 1 << 20;
    // Shorter files are converted whole.
    static constexpr int SplitMinimumPages = 200;
    static constexpr int MinimumRangePages = 50;
    static constexpr int OcrSplitMinimumPages = 8;
    static constexpr int OcrMinimumRangePages = 4;
    static constexpr qint64 OcrSplitPageSize = 128 << 10;

private:
    struct File;
    // Opening is asking a converter for the page count only so that it opens the document
    // for the ranges to come; its answer is not used.
    enum class Job { Whole, PageCount, Range, Opening };
    struct Task
    {
        File *file;
        Job job;
        std::size_t range = 0;
    };
    struct Worker;

    void startWaiting();
    Worker *freeWorkerFor(const File &file) const;
    void handle(Worker &answered);
    void planRanges(File &file, const QByteArray &pageCount);
    void rangeConverted(File &file, std::size_t range);
    void takeNotes(File &file, const QByteArray &answer, std::size_t range);
    void fail(File &file, const ConversionFailure &failure);
    void finish(File &file);

    int m_converters;
    QString m_program; // the converter of the engine
    qint64 m_splitFileSize;
    std::deque<std::unique_ptr<File>> m_files; // added and not yet taken, oldest first
    std::deque<Task> m_waiting;                // next to start first
    std::vector<std::unique_ptr<Worker>> m_workers;
    double m_filesDone = 0;
    std::int64_t m_pagesDone = 0; // of the finished commands
    QString m_ocrLanguages;
};
