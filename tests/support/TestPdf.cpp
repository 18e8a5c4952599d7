#include "TestPdf.h"

#include <QFile>
#include <QProcess>

#include <algorithm>

namespace {

constexpr int kFontSize = 12;
constexpr int kLeading = 16;
constexpr int kMargin = 72;

// Ligatures U+FB00..U+FB06 are drawn with the codes 128..134, which the font's encoding
// maps to the ligature glyphs. Latin-1 has only control characters there.
constexpr int kFirstLigatureCode = 128;
const char kLigatureDifferences[] =
    "[128 /uniFB00 /uniFB01 /uniFB02 /uniFB03 /uniFB04 /uniFB05 /uniFB06]";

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

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush();
}

}  // namespace

bool WriteTextPdf(const QString &path, const QList<QStringList> &pages)
{
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;  // offsets[n - 1] is where object n starts
    auto addObject = [&](const QByteArray &body) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };

    // Objects 1..3 are the catalog, the page tree and the font; page n (from 0) is object
    // 4 + 2n and its content stream 5 + 2n.
    QByteArray kids;
    for (qsizetype n = 0; n < pages.size(); ++n)
        kids += QByteArray::number(4 + 2 * n) + " 0 R ";
    addObject("<< /Type /Catalog /Pages 2 0 R >>");
    addObject("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    addObject(QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding"
                         " /BaseEncoding /WinAnsiEncoding /Differences ")
              + kLigatureDifferences + " >> >>");

    for (const QStringList &lines : pages) {
        qsizetype longest = 0;
        for (const QString &line : lines)
            longest = std::max(longest, line.size());
        // Big enough that no line runs off the page, whatever its length.
        const qsizetype width = std::max<qsizetype>(612, 2 * kMargin + longest * kFontSize);
        const qsizetype height = std::max<qsizetype>(792, 2 * kMargin + lines.size() * kLeading);

        QByteArray content;
        if (!lines.isEmpty()) {
            content = "BT /F1 " + QByteArray::number(kFontSize) + " Tf " + QByteArray::number(kLeading)
                + " TL " + QByteArray::number(kMargin) + ' '
                + QByteArray::number(height - kMargin) + " Td\n";
            for (const QString &line : lines)
                content += PdfString(line) + " Tj T*\n";
            content += "ET";
        }
        addObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + ' '
                  + QByteArray::number(height) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents "
                  + QByteArray::number(offsets.size() + 2) + " 0 R >>");
        addObject("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                  + "\nendstream");
    }

    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return WriteFile(path, pdf);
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

bool WriteDamagedPdf(const QString &path)
{
    return WriteFile(path,
                     "%PDF-1.4\n"
                     "1 0 obj\n<< /Type /Catalog /Pages 2 0 R\n"
                     "2 0 obj\n<< /Type /Pages /Kids [3 0 R /Count\n"
                     "3 0 obj\n<< /Type /Page /Parent 2 0 R /Contents 9 0\n"
                     "xref\n0 4\n0000000000 65535 f \n00000000zz 00000 n \n0000099999 00000 n \n"
                     "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n123456\n%%EO");
}
