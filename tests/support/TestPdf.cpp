/*
 * Writes small PDFs for tests by hand. PdfWriter appends numbered objects and keeps their byte
 * offsets, then closes the file with an xref table and a trailer whose root is object 1.
 * WriteTextPdf lays out text pages in Helvetica, with optional image pages. WriteScannedPdf
 * renders each page through WriteTextPdf and pdftoppm and rebuilds the document from those grey
 * pictures alone. The other helpers make a CJK page, an encrypted copy through qpdf, a broken file
 * and a fixed set of eight pages.
 */
#include "TestPdf.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <optional>

namespace {

constexpr int kFontSize = 12;
constexpr int kLeading = 16;
constexpr int kMargin = 72;

// Ligatures U+FB00..U+FB06 are drawn with the codes 128..134, which the font's encoding
// maps to the ligature glyphs. Latin-1 has only control characters there.
constexpr int kFirstLigatureCode = 128;
// In a Differences array each name after the starting code takes the next code, so /uniFB01 is
// drawn with code 129.
const char kLigatureDifferences[] = "[128 /uniFB00 /uniFB01 /uniFB02 /uniFB03 /uniFB04 /uniFB05 /uniFB06]";

// Writes one byte per character into a PDF literal string. Parentheses and backslashes are escaped
// so they cannot end the string early. U+FB03 becomes byte 130, while U+0085 and U+20AC become
// '?'.
QByteArray PdfString(const QString &text)
{
    QByteArray s = "(";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u >= 0xFB00 && u <= 0xFB06)
            byte = char(kFirstLigatureCode + (u - 0xFB00));
        else if (u <= 0xFF && (u < 0x80 || u >= 0xA0))
            byte = char(u);
        if (byte == '(' || byte == ')' || byte == '\\')
            s += '\\';
        s += byte;
    }
    return s + ")";
}

// Numbers the objects from 1 in the order they are added; object 1 must be the catalog.
class PdfWriter
{
public:
    // The offset is taken before the object is appended, so it points at the object's "n 0 obj"
    // line. The returned number equals the count of objects added so far.
    int add(const QByteArray &body)
    {
        m_offsets.append(m_pdf.size());
        m_pdf += QByteArray::number(m_offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
        return int(m_offsets.size());
    }
    int count() const { return int(m_offsets.size()); }
    static QByteArray stream(const QByteArray &content)
    {
        return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    }

    // Entry 0 heads the free list, and each object gets one 10-digit offset line, every line being
    // 20 bytes. startxref points back at the table. With 3 objects, Size is 4.
    bool write(const QString &path)
    {
        const qsizetype xref = m_pdf.size();
        m_pdf += "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : m_offsets)
            m_pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_pdf += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
                 + QByteArray::number(xref) + "\n%%EOF\n";
        return WriteBytes(path, m_pdf);
    }

private:
    QByteArray m_pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> m_offsets; // m_offsets[n - 1] is where object n starts
};

} // namespace

bool WriteTextPdf(const QString &path, const QList<QStringList> &pages, const QList<int> &imagePages)
{
    PdfWriter pdf;
    auto addObject = [&](const QByteArray &body) { pdf.add(body); };

    // Objects 1..3 are the catalog, the page tree and the font; page n (from 0) is object
    // 4 + 2n and its content stream 5 + 2n; the picture of the image pages comes last.
    const QByteArray image = QByteArray::number(4 + 2 * pages.size()) + " 0 R";
    // Page objects are 4, 6, 8 and so on. With 3 pages the kids are 4, 6 and 8, and the picture is
    // object 10.
    QByteArray kids;
    for (qsizetype n = 0; n < pages.size(); ++n)
        kids += QByteArray::number(4 + 2 * n) + " 0 R ";
    addObject("<< /Type /Catalog /Pages 2 0 R >>");
    addObject("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    addObject(QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding"
                         " /BaseEncoding /WinAnsiEncoding /Differences ")
              + kLigatureDifferences + " >> >>");

    for (qsizetype n = 0; n < pages.size(); ++n) {
        const bool isImage = imagePages.contains(int(n));
        const QStringList lines = isImage ? QStringList() : pages[n];
        qsizetype longest = 0;
        for (const QString &line : lines)
            longest = std::max(longest, line.size());
        // Big enough that no line runs off the page, whatever its length.
        const qsizetype width = std::max<qsizetype>(612, 2 * kMargin + longest * kFontSize);
        // For example, 50 lines need 2 * 72 + 50 * 16 = 944 points, more than 792, so the page
        // grows taller than letter size.
        const qsizetype height = std::max<qsizetype>(792, 2 * kMargin + lines.size() * kLeading);

        QByteArray content;
        // Text starts one margin below the top edge, and T* moves down one leading after each
        // line, so lines come out top to bottom.
        if (!lines.isEmpty()) {
            content = "BT /F1 " + QByteArray::number(kFontSize) + " Tf " + QByteArray::number(kLeading) + " TL "
                      + QByteArray::number(kMargin) + ' ' + QByteArray::number(height - kMargin) + " Td\n";
            for (const QString &line : lines)
                content += PdfString(line) + " Tj T*\n";
            content += "ET";
        }
        if (isImage)
            content = "q 400 0 0 500 100 150 cm /Im1 Do Q";
        // This page becomes object count() + 1, so its stream, added right after it, is count() +
        // 2.
        addObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + ' '
                  + QByteArray::number(height) + "] /Resources << /Font << /F1 3 0 R >>"
                  + (isImage ? " /XObject << /Im1 " + image + " >>" : QByteArray()) + " >> /Contents "
                  + QByteArray::number(pdf.count() + 2) + " 0 R >>");
        addObject(PdfWriter::stream(content));
    }
    // One picture object is shared by every image page. It is added last, so its number matches
    // the reference computed before the loop.
    if (!imagePages.isEmpty()) {
        const QByteArray pixels("\x20\x90\x90\xE0", 4); // 2 x 2 shades of grey
        addObject(
            "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray"
            " /BitsPerComponent 8 /Length 4 >>\nstream\n"
            + pixels + "\nendstream");
    }
    return pdf.write(path);
}

namespace {

struct GreyPicture
{
    int width = 0;
    int height = 0;
    QByteArray pixels;
};

// The page as pdftoppm renders it in grey at 300 dpi: a binary PGM, read back.
std::optional<GreyPicture> RenderPage(const QString &pdfPath)
{
    // With -singlefile and the PDF path as output root, pdftoppm writes the path plus ".pgm",
    // which is read back below.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {"-r", "300", "-gray", "-singlefile", pdfPath, pdfPath});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return std::nullopt;
    const QString pgmPath = pdfPath + QLatin1String(".pgm");
    const QByteArray pgm = ReadBytes(pgmPath);
    // A missing PGM reads as "<missing>", which fails the header check below.
    QFile::remove(pgmPath);
    // "P5 <width> <height> 255" and one white space before the pixels.
    const QList<QByteArray> head = pgm.left(64).simplified().split(' ');
    if (head.size() < 4 || head[0] != "P5" || head[3].left(3) != "255")
        return std::nullopt;
    GreyPicture picture{head[1].toInt(), head[2].toInt(), {}};
    const qsizetype size = qsizetype(picture.width) * picture.height;
    // The last width * height bytes are the pixels, whatever the header's length. A letter page at
    // 300 dpi gives 2550 * 3300 = 8,415,000 bytes.
    picture.pixels = pgm.right(size);
    if (picture.width <= 0 || picture.height <= 0 || pgm.size() < size)
        return std::nullopt;
    return picture;
}

} // namespace

bool WriteScannedPdf(const QString &path, const QList<QStringList> &pages, const QList<int> &damagedPages)
{
    // Objects 1 and 2 are the catalog and the page tree; page n (from 0) is object 3 + 3n, its
    // content 4 + 3n and its picture 5 + 3n.
    PdfWriter pdf;
    // There are three objects per page, so the kids are 3, 6, 9 and so on.
    QByteArray kids;
    for (qsizetype n = 0; n < pages.size(); ++n)
        kids += QByteArray::number(3 + 3 * n) + " 0 R ";
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    const QString pagePdf = path + QLatin1String(".page.pdf");
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const std::optional<GreyPicture> picture =
            WriteTextPdf(pagePdf, {pages[n]}) ? RenderPage(pagePdf) : std::nullopt;
        QFile::remove(pagePdf);
        // A page that cannot be written or rendered ends the whole run before anything is written
        // to the output path.
        if (!picture)
            return false;
        // qCompress puts the length before the zlib stream that FlateDecode reads.
        QByteArray data = qCompress(picture->pixels, 9).mid(4);
        // The first 12 bytes, including the zlib header, are kept and the rest becomes one
        // repeated byte. The size stays the same, so Length still matches.
        if (damagedPages.contains(int(n)))
            data = data.left(12) + QByteArray(data.size() - 12, '\x5A');
        // Pixels at 300 dpi become points at 72 per inch, so 2550 pixels give 612.00 points and
        // the picture fills the page.
        const QByteArray width = QByteArray::number(picture->width * 72.0 / 300.0, 'f', 2);
        const QByteArray height = QByteArray::number(picture->height * 72.0 / 300.0, 'f', 2);
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + ' ' + height
                + "] /Resources << /XObject << /Im1 " + QByteArray::number(5 + 3 * n) + " 0 R >> >> /Contents "
                + QByteArray::number(4 + 3 * n) + " 0 R >>");
        pdf.add(PdfWriter::stream("q " + width + " 0 0 " + height + " 0 0 cm /Im1 Do Q"));
        pdf.add("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(picture->width) + " /Height "
                + QByteArray::number(picture->height) + " /ColorSpace /DeviceGray /BitsPerComponent 8"
                + " /Filter /FlateDecode /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
                + "\nendstream");
    }
    return pdf.write(path);
}

bool WriteChinesePdf(const QString &path, const QString &line)
{
    QByteArray codes;
    for (const QChar c : line)
        codes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    PdfWriter pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // Object numbers are fixed by the order of the adds: page 3, Type0 font 4, CIDFont 5,
    // descriptor 6 and content 7.
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >>"
        " /Contents 7 0 R >>");
    // The font is only named, as PDF writers commonly do for the standard Chinese fonts: the
    // reader maps the codes with its own copy of the UniGB-UCS2-H encoding.
    pdf.add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-H"
        " /DescendantFonts [5 0 R] >>");
    pdf.add(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light"
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> /FontDescriptor 6 0 R"
        " /DW 1000 >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 /FontBBox [0 -200 1000 900]"
        " /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 >>");
    pdf.add(PdfWriter::stream("BT /F1 24 Tf 72 700 Td <" + codes + "> Tj ET"));
    return pdf.write(path);
}

bool EncryptPdf(const QString &inPath, const QString &outPath, const QString &userPassword,
                const QString &ownerPassword)
{
    QProcess qpdf;
    qpdf.start("qpdf", {"--encrypt", userPassword, ownerPassword, "256", "--", inPath, outPath});
    // qpdf exits with 3 when it only had warnings; the file is written all the same.
    return qpdf.waitForFinished(60000) && qpdf.exitStatus() == QProcess::NormalExit
           && (qpdf.exitCode() == 0 || qpdf.exitCode() == 3) && QFile::exists(outPath);
}

// Dictionaries are never closed, one xref offset holds letters, another offset and startxref point
// past the end of the file, and the end marker is cut short.
bool WriteDamagedPdf(const QString &path)
{
    return WriteBytes(path,
                      "%PDF-1.4\n"
                      "1 0 obj\n<< /Type /Catalog /Pages 2 0 R\n"
                      "2 0 obj\n<< /Type /Pages /Kids [3 0 R /Count\n"
                      "3 0 obj\n<< /Type /Page /Parent 2 0 R /Contents 9 0\n"
                      "xref\n0 4\n0000000000 65535 f \n00000000zz 00000 n \n0000099999 00000 n \n"
                      "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n123456\n%%EO");
}

// Pages 1 to 8 are filled first. Then indexes 2, 3 and 6 are cleared, which are pages 3, 4 and 7
// counted from 1.
QList<QStringList> PagesThreeFourAndSevenEmpty()
{
    QList<QStringList> pages;
    for (int page = 1; page <= 8; ++page)
        pages << QStringList{QStringLiteral("page %1 words").arg(page)};
    for (const int empty : {2, 3, 6})
        pages[empty].clear();
    return pages;
}
