#pragma once

#include "cluster/Shards.h"
#include "counting/CountOptions.h"
#include "counting/PageRanges.h"
#include "counting/Totals.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The partial result of counting part of a file list, as a text file that a merge reads
// back: docs/partial-format.md describes it. Every line is a record: its kind, then its
// fields, separated by TABs and ended by LF.
namespace PartialFormat {

inline constexpr char Magic[] = "tallivorn-partial";
inline constexpr int Version = 1;

// Splits a record into its fields at its TABs, as many as `fields` holds: the number found, or
// one more than `fields` holds when there are more.
std::size_t SplitFields(QByteArrayView line, std::span<QByteArrayView> fields);

// A decimal number as the writer writes it: digits only, no sign, no leading zero. False when
// the field is none or the number does not fit.
bool ParseNumber(QByteArrayView field, int &value);
bool ParseNumber(QByteArrayView field, std::int64_t &value);
bool ParseNumber(QByteArrayView field, std::uint64_t &value);

// A word of a "w" or "r" record: ASCII letters only, at least one; counted with --unicode,
// any UTF-8 without TAB, LF or CR.
bool IsWord(QByteArrayView field, bool unicode = false);

// Four fields, from `fields` on: words, lines, characters with and without spaces.
bool ParseTotals(const QByteArrayView *fields, Totals &totals);

// Text fields (paths, reasons) may hold any character: a backslash, TAB, LF and CR are
// written as \\, \t, \n and \r.
QByteArray Escape(const QString &text);
std::optional<QString> Unescape(QByteArrayView field);

// The options a partial was counted with: "per-file=0<TAB>match-case=1<TAB>text=0", then
// "<TAB>unicode=1" when counted with --unicode, "<TAB>engine=mupdf" when read with MuPDF and
// "<TAB>ocr=eng+deu" when pages were read by OCR in those languages.
QByteArray OptionsField(const CountOptions &options);
// OCR languages as Tesseract names them, joined by "+": letters, digits and "_" each.
bool IsOcrLanguages(QByteArrayView field);

// Pages that OCR could not read with why, "9:damaged,12:render", ascending.
QByteArray PageProblemsField(const std::vector<PageProblem> &problems);
// The inverse, for a file of `pageCount` pages: nothing when malformed, not ascending, empty or
// outside the file.
std::optional<std::vector<PageProblem>> ParsePageProblemsField(QByteArrayView field, std::int64_t pageCount);

// A list of pages as ascending ranges, "3-7,12", or "-" for none.
QByteArray PageListField(const PageList &pages);
// The inverse, for a file of `pageCount` pages: nothing when the field is malformed, its ranges
// do not ascend with a page between them, or a page lies outside the file.
std::optional<PageList> ParsePageListField(QByteArrayView field, std::int64_t pageCount);

} // namespace PartialFormat

// What a partial says about itself in its first lines.
struct PartialHeader
{
    int version = PartialFormat::Version;
    QByteArray program;   // the program version(s) that counted, comma-separated when several
    QByteArray poppler;   // likewise poppler's; "none" for text input and for MuPDF's text
    QByteArray mupdf;     // likewise MuPDF's, only for MuPDF's text
    QByteArray tesseract; // likewise Tesseract's, only for pages read by OCR
    CountOptions options;
    QByteArray listDigest;      // SHA-256 of the whole list, as 64 hexadecimal digits
    std::int64_t positions = 0; // the number of listed files, every shard's together
    ShardSet shards;
};
