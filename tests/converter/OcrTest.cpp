// The converter's OCR of pages without text, on scanned PDFs the tests make: the words of a
// page in a clear print come back, a white page is blank, a page whose picture is broken is
// named with why, and a language that is not installed fails the command before its text. Each
// case runs on poppler's converter and on MuPDF's.

#include "GTestPrinters.h"
#include "TestFiles.h"
#include "TestPdf.h"
#include "converter/ExitStatus.h"
#include "converter/PageOcr.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct RunResult
{
    int exitCode = -1;
    QByteArray stdErr;
    QByteArray stdOut;
};

class OcrTest : public ::testing::TestWithParam<const char *>
{
protected:
    static QString Converter() { return qEnvironmentVariable(GetParam()); }

    static RunResult Convert(const QStringList &arguments)
    {
        QProcess process;
        process.start(Converter(), arguments);
        EXPECT_TRUE(process.waitForFinished(120000)) << "converter did not finish";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardError(),
                process.readAllStandardOutput()};
    }

    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        // A clear page, a white one and one whose picture's data is broken.
        ASSERT_TRUE(
            WriteScannedPdf(Path("scan.pdf"), {{"Harbour lanterns glow", "over quiet water"}, {}, {"Lost"}}, {2}));
    }
    static void TearDownTestSuite() { delete folder; }
    static QString Path(const QString &name) { return folder->filePath(name); }

    static QTemporaryDir *folder;
};

QTemporaryDir *OcrTest::folder = nullptr;

INSTANTIATE_TEST_SUITE_P(Converters, OcrTest, ::testing::Values("TALLIVORN_CONVERTER", "TALLIVORN_MUPDF_CONVERTER"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param) == "TALLIVORN_CONVERTER" ? "poppler" : "mupdf";
                         });

TEST_P(OcrTest, ReadsPagesWithoutTextAndTellsWhichItCouldNotRead)
{
    const RunResult read = Convert({"-ocr", "eng", "--", Path("scan.pdf"), Path("read.txt")});
    ASSERT_EQ(read.exitCode, 0) << read.stdErr.toStdString();
    EXPECT_EQ(read.stdOut, "blank 2 ocr 1 ocr-failed 3:damaged\n");
    EXPECT_EQ(ReadBytes(Path("read.txt")), "Harbour lanterns glow\r\nover quiet water\r\n\f\f\f");

    // Without OCR the text is what it always was; the broken picture is no blank page.
    const RunResult plain = Convert({"--", Path("scan.pdf"), Path("plain.txt")});
    ASSERT_EQ(plain.exitCode, 0) << plain.stdErr.toStdString();
    EXPECT_EQ(plain.stdOut, "blank 2\n");
    EXPECT_EQ(ReadBytes(Path("plain.txt")), "\f\f\f");
}

// In --serve mode a progress line follows every page read by OCR, before the answer; a
// protected PDF is read once it is open.
TEST_P(OcrTest, ServedCommandsTellTheirProgress)
{
    ASSERT_TRUE(EncryptPdf(Path("scan.pdf"), Path("locked.pdf"), "pw", "owner"));
    QProcess converter;
    converter.start(Converter(), {"--serve"});
    QByteArray command;
    for (const QString &argument :
         QStringList{"-opw", "pw", "-ocr", "eng", "--", Path("locked.pdf"), Path("served.txt")})
        command += QFile::encodeName(argument) + '\0';
    converter.write(command + '\0');
    converter.closeWriteChannel();
    ASSERT_TRUE(converter.waitForFinished(120000));
    EXPECT_EQ(converter.readAllStandardOutput(),
              "progress 1\nprogress 3\n0 pages 3 blank 2 ocr 1 ocr-failed 3:damaged\n");
    EXPECT_EQ(ReadBytes(Path("served.txt")), "Harbour lanterns glow\r\nover quiet water\r\n\f\f\f");
}

TEST_P(OcrTest, ALanguageThatIsNotInstalledFailsTheCommand)
{
    const RunResult installed = Convert({"--ocr-languages"});
    ASSERT_EQ(installed.exitCode, 0);
    EXPECT_TRUE(installed.stdOut.split('\n').contains("eng")) << installed.stdOut.toStdString();
    EXPECT_FALSE(installed.stdOut.split('\n').contains("osd"));

    // "qaa" is reserved for local use: no language's data is called so.
    const RunResult missing = Convert({"-ocr", "eng+qaa", "--", Path("scan.pdf"), Path("missing.txt")});
    EXPECT_EQ(missing.exitCode, ConverterExit::OcrLanguageMissing);
    EXPECT_TRUE(missing.stdErr.endsWith("pdftotext: the OCR language 'qaa' is not installed\n"))
        << missing.stdErr.toStdString();
    EXPECT_FALSE(QFile::exists(Path("missing.txt")));
    EXPECT_EQ(Convert({"-ocr", "eng+", Path("scan.pdf")}).exitCode, ConverterExit::BadUsage);
    EXPECT_FALSE(Convert({"--tesseract-version"}).stdOut.isEmpty());
}

TEST(PageOcrTest, HugePagesAreRenderedWithinTheirPixels)
{
    const struct
    {
        double width, height, dpi;
    } cases[] = {{612, 792, 300},    {1684, 2384, 300},           {2384, 3370, 254.01},
                 {14400, 14400, 50}, {72 * 100, 72 * 50, 141.42}, {0, 792, 300}};
    for (const auto &c : cases) {
        const double dpi = OcrDpiFor(c.width, c.height);
        EXPECT_DOUBLE_EQ(dpi, c.dpi) << c.width << " x " << c.height;
        EXPECT_LE(std::ceil(c.width / 72 * dpi) * std::ceil(c.height / 72 * dpi), OcrMaximumPixels * 1.001);
    }
}

TEST(PageOcrTest, TesseractsTextBecomesPageText)
{
    const struct
    {
        std::string utf8;
        std::u16string text;
    } cases[] = {
        {"caf\xC3\xA9\n", u"café\n"},
        {"a\fb\rc", u"a\nb\nc"},             // no form feed ends the page early
        {"\xF0\x9F\x98\x80", u"\U0001F600"}, // outside the first plane: a surrogate pair
        {"x\xC3(y\xE0\x80\x80z\xFF", u"x\uFFFD(y\uFFFD\uFFFD\uFFFDz\uFFFD"}, // malformed, overlong, invalid
    };
    for (const auto &c : cases) {
        const std::vector<unsigned short> text = OcrPageText(c.utf8);
        EXPECT_EQ(std::u16string(text.begin(), text.end()), c.text) << c.utf8;
    }
}

} // namespace
