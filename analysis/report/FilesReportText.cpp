/*
 * Turns a FilesReport into rows of texts and writes such rows out in three formats.
 * FilesReportTable joins the header, one row per file and the total row, cutting each to
 * FilesColumnsOf the report so the OCR column appears only when pages were read by OCR;
 * TabSeparatedText, CommaSeparatedText and AlignedText then write that table. The warning
 * functions build one-line messages about a counted file's pages from the same page lists.
 */
#include "FilesReportText.h"

#include "base/LocalPath.h"

#include <algorithm>

namespace {

QString pagesCount(std::int64_t pages)
{
    // A zero count gives an empty cell, not "0 pages"; 1 gives "1 page", 7 gives "7 pages".
    if (pages == 0)
        return {};
    return QString::number(pages) + (pages == 1 ? QLatin1String(" page") : QLatin1String(" pages"));
}

// One cell on one line of a tab-separated or aligned text.
QString oneLine(QString cell)
{
    for (QChar &c : cell) {
        // Each replacement is one character for one, so a cell keeps the length AlignedText
        // measured for it.
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return cell;
}

} // namespace

QStringList FilesReportHeaders()
{
    return {QStringLiteral("File"),
            QStringLiteral("Pages"),
            QStringLiteral("Pages without text"),
            QStringLiteral("Blank pages"),
            QStringLiteral("Unreadable pages"),
            QStringLiteral("Words"),
            QStringLiteral("Lines"),
            QStringLiteral("Characters with spaces"),
            QStringLiteral("Characters without spaces"),
            QStringLiteral("Problem"),
            QStringLiteral("Pages read by OCR")};
}

int FilesColumnsOf(const FilesReport &report)
{
    // OcrPagesColumn equals the number of columns before it, so without OCR every column but the
    // last is kept.
    return report.readByOcr() ? FilesColumnCount : OcrPagesColumn;
}

bool IsNumberColumn(int column)
{
    // That is columns 1 and 5 to 8; the page columns hold ranges such as "3-7, 12", not numbers.
    return column == PagesColumn || (column >= WordsColumn && column <= CharactersWithoutSpacesColumn);
}

QStringList FileReportCells(const FileReport &row)
{
    const QString file = DisplayedPath(row.file);
    // Eleven cells as in FilesReportHeaders, empty except the path and the problem.
    if (!row.counted)
        return {file, {}, {}, {}, {}, {}, {}, {}, {}, row.problem, {}};
    return {file,
            QString::number(row.pages.count),
            PageRangesText(row.pages.withoutText),
            PageRangesText(row.pages.blank),
            PageRangesText(row.pages.unreadable),
            QString::number(row.totals.words),
            QString::number(row.totals.lines),
            QString::number(row.totals.charactersWithSpaces),
            QString::number(row.totals.charactersWithoutSpaces),
            row.problem.isEmpty() ? OcrFailuresText(row.pages.ocrFailures) : row.problem,
            PageRangesText(row.pages.ocr)};
}

QStringList FilesTotalCells(const FilesTotal &total)
{
    return {QStringLiteral("Total"),
            QString::number(total.pages),
            pagesCount(total.pagesWithoutText),
            pagesCount(total.blankPages),
            pagesCount(total.unreadablePages),
            QString::number(total.totals.words),
            QString::number(total.totals.lines),
            QString::number(total.totals.charactersWithSpaces),
            QString::number(total.totals.charactersWithoutSpaces),
            QString(),
            pagesCount(total.ocrPages)};
}

std::vector<QStringList> FilesReportTable(const FilesReport &report)
{
    std::vector<QStringList> table;
    // Room for the header and the total row besides one row per file.
    table.reserve(report.files().size() + 2);
    const int columns = FilesColumnsOf(report);
    // mid(0, columns) drops the OCR column from every row of a report not read by OCR.
    table.push_back(FilesReportHeaders().mid(0, columns));
    for (const FileReport &row : report.files())
        table.push_back(FileReportCells(row).mid(0, columns));
    table.push_back(FilesTotalCells(report.total()).mid(0, columns));
    return table;
}

QString TabSeparatedText(const std::vector<QStringList> &table, QStringView lineEnd)
{
    QString text;
    for (const QStringList &row : table) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Tabs go only between cells, so no line ends in a tab.
            if (c)
                text += QLatin1Char('\t');
            text += oneLine(row[c]);
        }
        text += lineEnd;
    }
    return text;
}

QString CommaSeparatedText(const std::vector<QStringList> &table)
{
    QString text;
    for (const QStringList &row : table) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c)
                text += QLatin1Char(',');
            const QString &cell = row[c];
            // For example the cell say "hi", ok is written as "say ""hi"", ok"; a cell holding a
            // tab is not quoted.
            if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\r'))
                || cell.contains(QLatin1Char('\n'))) {
                QString quoted = cell;
                quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
                text += QLatin1Char('"') + quoted + QLatin1Char('"');
            } else {
                text += cell;
            }
        }
        // CR LF whatever line end the other two writers are given.
        text += QLatin1String("\r\n");
    }
    return text;
}

QString AlignedText(const std::vector<QStringList> &table, QStringView lineEnd)
{
    std::vector<qsizetype> widths;
    for (const QStringList &row : table) {
        // Rows may differ in length: widths grows to the longest row, and each column takes its
        // longest cell in UTF-16 units.
        widths.resize(std::max(widths.size(), std::size_t(row.size())), 0);
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], row[c].size());
    }
    QString text;
    for (const QStringList &row : table) {
        for (qsizetype c = 0; c < row.size(); ++c)
            text += oneLine(row[c]).leftJustified(widths[std::size_t(c)]) + QLatin1Char('\t');
        text += lineEnd;
    }
    return text;
}

namespace {

QString pagesOf(const FileReport &row, const PageList &pages)
{
    // For example "6 of 40 pages": the pages in the list against the file's page count.
    return QString::number(PageCount(pages)) + QLatin1String(" of ") + QString::number(row.pages.count)
           + QLatin1String(" pages");
}

} // namespace

QString PagesWithoutTextWarning(const FileReport &row, const CountOptions &options)
{
    if (!row.counted || row.pages.withoutText.empty())
        return {};
    const QString start =
        pagesOf(row, row.pages.withoutText) + QLatin1String(" hold no text (") + PageRangesText(row.pages.withoutText);
    // With OCR the pages were read and gave nothing; without it they were skipped, and only PDF
    // input gets the hint of the option that reads them.
    if (options.readsByOcr())
        return start + QLatin1String("): OCR found no words on them");
    return start + QLatin1String("): scanned pages are not counted")
           + (options.input == InputKind::Pdf ? QLatin1String(" (--ocr reads them)") : QLatin1String());
}

namespace {

QString OcrFailureReason(const QString &name)
{
    // Four reason names get a sentence each; any other name is shown as it stands.
    if (name == QLatin1String("empty"))
        return QStringLiteral("the page has no size");
    if (name == QLatin1String("damaged"))
        return QStringLiteral("an image on it is damaged");
    if (name == QLatin1String("render"))
        return QStringLiteral("it could not be rendered");
    if (name == QLatin1String("recognize"))
        return QStringLiteral("Tesseract could not read it");
    return name;
}

} // namespace

QString OcrFailuresText(const std::vector<PageProblem> &failures)
{
    QStringList parts;
    for (const PageProblem &failure : failures)
        parts << QStringLiteral("page %1: %2").arg(failure.page).arg(OcrFailureReason(failure.reason));
    // An empty list gives an empty string, which FileReportCells then shows as an empty problem
    // cell.
    return parts.join(QLatin1String("; "));
}

QString OcrFailuresWarning(const FileReport &row)
{
    if (!row.counted || row.pages.ocrFailures.empty())
        return {};
    return QLatin1String("OCR could not read ") + OcrFailuresText(row.pages.ocrFailures);
}

QString BlankPagesWarning(const FileReport &row)
{
    if (!row.counted || row.pages.blank.empty())
        return {};
    return pagesOf(row, row.pages.blank) + QLatin1String(" are blank (") + PageRangesText(row.pages.blank)
           + QLatin1Char(')');
}

QString UnreadablePagesWarning(const FileReport &row)
{
    if (!row.counted || row.pages.unreadable.empty())
        return {};
    return pagesOf(row, row.pages.unreadable) + QLatin1String(" hold mostly unreadable characters (")
           + PageRangesText(row.pages.unreadable) + QLatin1String("): fonts without a character map give no words");
}

QString FilesReportPrinted(const FilesReport &report, bool tabSeparated)
{
    const std::vector<QStringList> table = FilesReportTable(report);
    return tabSeparated ? TabSeparatedText(table, u"\n") : AlignedText(table, u"\n");
}
