// The converters, run as the program runs them: a separate process with an argument vector.
// The same cases run on poppler's pdftotext and on MuPDF's pdftotext-mupdf, which must answer
// alike; on the PDFs the tests make their texts are the same to the byte.

#include "GTestPrinters.h"
#include "TestFiles.h"
#include "TestPdf.h"
#include "converter/BusError.h"
#include "converter/ConvertCommand.h"
#include "converter/ExitStatus.h"
#include "converter/PageText.h"
#include "converter/ServeProtocol.h"
#include "converter/TempFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poppler-document.h>
#include <poppler-page.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct RunResult
{
    int exitCode = -1;
    QString stdErr;
    QByteArray stdOut;
};

class ConverterTest : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }

    QString MakePdf(const QString &name, const QList<QStringList> &pages = {{"Some words"}})
    {
        EXPECT_TRUE(QDir(dir.path()).mkpath(QFileInfo(Path(name)).path()));
        EXPECT_TRUE(WriteTextPdf(Path(name), pages));
        return Path(name);
    }

    // poppler's converter unless a test of both says otherwise.
    virtual QString Converter() const { return qEnvironmentVariable("TALLIVORN_CONVERTER"); }

    RunResult Convert(const QStringList &arguments) const
    {
        QProcess process;
        process.start(Converter(), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << "converter did not finish";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError()), process.readAllStandardOutput()};
    }

    // Every file under the folder, hidden ones (a leftover temporary file) included.
    QStringList Files() const
    {
        QStringList files;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files << name;
        return files;
    }

    // A failure leaves no file behind and says why, on one line.
    void ExpectFailure(const QStringList &arguments, int exitCode, const QStringList &filesBefore)
    {
        const RunResult run = Convert(arguments);
        EXPECT_EQ(run.exitCode, exitCode) << run.stdErr.toStdString();
        EXPECT_TRUE(run.stdErr.startsWith("pdftotext: ")) << run.stdErr.toStdString();
        EXPECT_EQ(run.stdErr.count('\n'), 1) << run.stdErr.toStdString();
        EXPECT_TRUE(run.stdErr.endsWith('\n'));
        EXPECT_EQ(Files(), filesBefore);
    }

    QTemporaryDir dir;
};

// A case run on each converter, named by the variable that gives its program.
class EngineTest : public ConverterTest, public ::testing::WithParamInterface<const char *>
{
protected:
    QString Converter() const override { return qEnvironmentVariable(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Converters, EngineTest, ::testing::Values("TALLIVORN_CONVERTER", "TALLIVORN_MUPDF_CONVERTER"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param) == "TALLIVORN_CONVERTER" ? "poppler" : "mupdf";
                         });

std::string PageText(std::u16string_view text)
{
    const std::basic_string<unsigned short> utf16(text.begin(), text.end());
    std::string out;
    AppendPageText(out, utf16);
    return out;
}

TEST(PageTextTest, EncodesUtf8WithCrLfAndEndsWithOneFormFeed)
{
    EXPECT_EQ(PageText(u"a\nb\n\f"), "a\r\nb\r\n\f");
    EXPECT_EQ(PageText(u"no form feed\n"), "no form feed\r\n\f");
    EXPECT_EQ(PageText(u""), "\f");
    EXPECT_EQ(PageText(u"caf\u00e9 \u20ac \U0001F600\f"), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\f");
    // Lone surrogates, high at the end or low on its own, are not valid UTF-8 material.
    EXPECT_EQ(PageText(std::u16string(u"x") + char16_t(0xDC00) + u"y" + char16_t(0xD800)),
              "x\xEF\xBF\xBDy\xEF\xBF\xBD\f");
}

TEST(PageTextTest, SpellsOutLigatures)
{
    EXPECT_EQ(PageText(u"\uFB00 \uFB01 \uFB02 \uFB03 \uFB04 \uFB05 \uFB06 \uFB07\f"),
              "ff fi fl ffi ffl st st \xEF\xAC\x87\f");
}

TEST_P(EngineTest, WritesLinesWithCrLfAndAFormFeedAfterEachPage)
{
    MakePdf("two.pdf", {{"First line (with) back\\slash", "Second line"}, {"Page two caf\u00e9"}});
    ASSERT_EQ(Convert({Path("two.pdf"), Path("out.txt")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("out.txt")),
              "First line (with) back\\slash\r\nSecond line\r\n\r\n\fPage two caf\xC3\xA9\r\n\r\n\f");

    // An empty page still has its form feed, and only one.
    MakePdf("gap.pdf", {{"before"}, {}, {"after"}});
    ASSERT_EQ(Convert({Path("gap.pdf"), Path("gap.txt")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("gap.txt")), "before\r\n\r\n\f\fafter\r\n\r\n\f");
}

TEST_P(EngineTest, SpellsOutLigaturesFoundInThePdf)
{
    MakePdf("lig.pdf", {{QString::fromUtf8("\uFB01le o\uFB03ce \uFB00 \uFB02 \uFB04 \uFB06")}});
    ASSERT_EQ(Convert({Path("lig.pdf"), Path("lig.txt")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("lig.txt")), "file office ff fl ffl st\r\n\r\n\f");
}

// A font named but not embedded, from one of the standard Chinese, Japanese and Korean
// collections: poppler maps it with the encoding data of poppler-data, without which the
// text comes out empty.
TEST_P(EngineTest, ReadsChineseTextInAStandardFontThatIsNotEmbedded)
{
    ASSERT_TRUE(WriteChinesePdf(Path("zh.pdf"), QString::fromUtf8("\u4F60\u597D\u4E16\u754C\u4E2D\u6587")));
    const RunResult run = Convert({Path("zh.pdf"), Path("zh.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_EQ(ReadBytes(Path("zh.txt")), "\u4F60\u597D\u4E16\u754C\u4E2D\u6587\r\n\r\n\f");
}

TEST_P(EngineTest, OpensEncryptedPdfsOnlyWithAPassword)
{
    const QString plain = MakePdf("plain.pdf", {{"Secret words"}});
    const QByteArray expected = "Secret words\r\n\r\n\f";
    ASSERT_TRUE(EncryptPdf(plain, Path("locked.pdf"), "us\"er pw", "owner pw"));
    ASSERT_TRUE(EncryptPdf(plain, Path("owneronly.pdf"), "", "owner pw"));
    const QStringList before = Files();

    ExpectFailure({Path("locked.pdf"), Path("out.txt")}, ConverterExit::PasswordNeeded, before);
    ExpectFailure({"-opw", "wrong", Path("locked.pdf"), Path("out.txt")}, ConverterExit::WrongPassword, before);
    ExpectFailure({"-opw", "", Path("locked.pdf"), Path("out.txt")}, ConverterExit::WrongPassword, before);

    for (const QString &password : QStringList{"us\"er pw", "owner pw"}) {
        ASSERT_EQ(Convert({"-opw", password, "--", Path("locked.pdf"), Path("out.txt")}).exitCode, 0)
            << password.toStdString();
        EXPECT_EQ(ReadBytes(Path("out.txt")), expected);
        QFile::remove(Path("out.txt"));
    }
    // Encrypted with an empty user password: opens as it is, and a password given anyway does no harm.
    ASSERT_EQ(Convert({Path("owneronly.pdf"), Path("a.txt")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("a.txt")), expected);
    ASSERT_EQ(Convert({"-opw", "anything", Path("owneronly.pdf"), Path("b.txt")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("b.txt")), expected);
}

TEST_P(EngineTest, UnreadableFilesFailWithoutWritingAFile)
{
    ASSERT_TRUE(WriteDamagedPdf(Path("damaged.pdf")));
    QFile text(Path("notes.pdf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Just some text.\nNot a PDF at all.\n");
    text.close();
    // Cut off halfway: the objects are there, the cross-reference table is not.
    MakePdf("whole.pdf", {{"one"}, {"two"}, {"three"}});
    QFile::copy(Path("whole.pdf"), Path("cut.pdf"));
    QFile::resize(Path("cut.pdf"), QFileInfo(Path("whole.pdf")).size() / 2);
    ASSERT_TRUE(QFile(Path("empty.pdf")).open(QIODevice::WriteOnly));
    const QStringList before = Files();

    const std::pair<QString, int> cases[] = {{"damaged.pdf", ConverterExit::Damaged},
                                             {"notes.pdf", ConverterExit::NotPdf},
                                             {"missing.pdf", ConverterExit::CannotOpen},
                                             {"cut.pdf", ConverterExit::Damaged},
                                             {"empty.pdf", ConverterExit::NotPdf}};
    for (const auto &[name, status] : cases) {
        SCOPED_TRACE(name.toStdString());
        ExpectFailure({Path(name)}, status, before);
        ExpectFailure({"--", Path(name), Path("out.txt")}, status, before);
    }
    // A folder is no PDF either.
    ExpectFailure({dir.path(), Path("out.txt")}, ConverterExit::CannotOpen, before);
}

TEST_P(EngineTest, BadUsageFailsWithStatusTwo)
{
    const QString pdf = MakePdf("a.pdf");
    const QStringList before = Files();
    ExpectFailure({}, 2, before);
    ExpectFailure({"-opw"}, 2, before);
    ExpectFailure({pdf, "-opw"}, 2, before);
    ExpectFailure({"-x", pdf}, 2, before);
    ExpectFailure({pdf, Path("a.txt"), Path("b.txt")}, 2, before);
    ExpectFailure({"--"}, 2, before);
    for (const QStringList &range : QList<QStringList>{
             {"-f"}, {"-f", "0"}, {"-l", "-1"}, {"-f", "x"}, {"-l", "2x"}, {"-f", "+2"}, {"-f", "99999999999"}})
        ExpectFailure(range + QStringList{pdf, Path("a.txt")}, ConverterExit::BadUsage, before);
}

TEST_P(EngineTest, ConvertsAPageRange)
{
    MakePdf("five.pdf", {{"one"}, {"two"}, {}, {"four"}, {"five"}});
    const QByteArray pages[] = {"one\r\n\r\n\f", "two\r\n\r\n\f", "\f", "four\r\n\r\n\f", "five\r\n\r\n\f"};
    auto range = [&](int first, int last) {
        QByteArray text;
        for (int page = first; page <= last; ++page)
            text += pages[page - 1];
        return text;
    };
    const struct
    {
        QStringList options;
        QByteArray text;
    } cases[] = {
        {{}, range(1, 5)},
        {{"-f", "2", "-l", "4"}, range(2, 4)}, // the empty page inside keeps its form feed
        {{"-l", "3"}, range(1, 3)},
        {{"-f", "3", "-l", "3"}, range(3, 3)},
        {{"-f", "4"}, range(4, 5)},
        {{"-l", "99", "-f", "1"}, range(1, 5)}, // clamped to the last page
        {{"-f", "6"}, ""},                      // starts past the end: an empty text
        {{"-f", "4", "-l", "2"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        QFile::remove(Path("out.txt"));
        const RunResult run = Convert(c.options + QStringList{"--", Path("five.pdf"), Path("out.txt")});
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        EXPECT_EQ(ReadBytes(Path("out.txt")), c.text);
        EXPECT_EQ(Files(), QStringList({"five.pdf", "out.txt"}));
    }
}

// Pages without text are rendered: an empty one is blank, a picture is not, and a page with
// text is never rendered at all. Blank pages are numbered in the document, ranges or not.
TEST_P(EngineTest, TellsBlankPagesApartFromPictures)
{
    ASSERT_TRUE(WriteTextPdf(Path("mixed.pdf"), {{"one"}, {}, {"three"}, {}, {}, {}, {"seven"}, {}}, {3}));
    const struct
    {
        QStringList options;
        QByteArray answer;
    } cases[] = {
        {{}, "blank 2,5-6,8\n"},
        {{"-f", "4", "-l", "6"}, "blank 5-6\n"},
        {{"-f", "4", "-l", "4"}, ""}, // the picture alone
        {{"-f", "7", "-l", "7"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const RunResult run = Convert(c.options + QStringList{"--", Path("mixed.pdf"), Path("out.txt")});
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        EXPECT_EQ(run.stdOut, c.answer);
    }
    // The text is what it was before blank pages were told apart.
    EXPECT_EQ(ReadBytes(Path("out.txt")), "seven\r\n\r\n\f");
}

TEST(ServeProtocolTest, ConversionNotesRoundTrip)
{
    ConversionNotes notes;
    notes.pages = 139;
    notes.blank = {{2, 2}, {5, 6}, {8, 20}};
    notes.ocr = {{1, 1}, {21, 139}};
    notes.ocrFailed = {{3, "damaged"}, {4, "render"}};
    const struct
    {
        ConversionNotes notes;
        bool withPages;
        std::string text;
    } cases[] = {
        {notes, true, "pages 139 blank 2,5-6,8-20 ocr 1,21-139 ocr-failed 3:damaged,4:render"},
        {notes, false, "blank 2,5-6,8-20 ocr 1,21-139 ocr-failed 3:damaged,4:render"},
        {{0, {}, {}, {}}, true, "pages 0"},
        {{-1, {}, {{7, 7}}, {}}, false, "ocr 7"},
        {{-1, {}, {}, {{9, "recognize"}}}, false, "ocr-failed 9:recognize"},
        {{}, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConversionNotesText(c.notes, c.withPages), c.text);
        ConversionNotes parsed = c.notes;
        if (!c.withPages)
            parsed.pages = -1;
        EXPECT_EQ(ParseConversionNotes(c.text), parsed);
    }

    std::vector<PageSpan> added;
    for (const int page : {2, 5, 6, 8, 9, 10})
        AddPageSpan(added, page);
    EXPECT_EQ(added, (std::vector<PageSpan>{{2, 2}, {5, 6}, {8, 10}}));
    EXPECT_EQ(ProgressLine(12), "progress 12\n");
    EXPECT_EQ(ParseProgressLine("progress 12"), 12);
    for (const char *line : {"progress", "progress ", "progress -1", "progress 1x", "0 progress 1", "Progress 3"})
        EXPECT_EQ(ParseProgressLine(line), std::nullopt) << line;
}

TEST(ServeProtocolTest, RefusesWhatIsNoConversionNotes)
{
    for (const char *text : {"5",
                             "blank",
                             "blank ",
                             "blank 0",
                             "blank 03",
                             "blank 3,",
                             "blank 3-",
                             "blank 4-3",
                             "blank 3-3",
                             "blank 3,3",
                             "blank 3,4",
                             "blank 5,2",
                             "blank 2-6,4",
                             "blank 3 ",
                             "blank -3",
                             "blank 99999999999",
                             "Blank 3",
                             "blank 3;4",
                             "ocr 2 blank 3",
                             "pages",
                             "pages -1",
                             "pages 01",
                             "blank 3 pages 4",
                             "ocr-failed 3",
                             "ocr-failed 3:",
                             "ocr-failed 3:Bad",
                             "ocr-failed 4:render,3:empty",
                             "ocr 3 ocr 4",
                             "pages 3 extra 4"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseConversionNotes(text), std::nullopt);
    }
}

TEST_P(EngineTest, TellsThePageCount)
{
    const QString pdf = MakePdf("five.pdf", {{"one"}, {"two"}, {}, {"four"}, {"five"}});
    ASSERT_TRUE(EncryptPdf(pdf, Path("locked.pdf"), "pw", "owner"));
    const RunResult run = Convert({"--page-count", "--", pdf});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.stdOut, "5\n");
    EXPECT_EQ(run.stdErr, "");
    const RunResult unlocked = Convert({"--page-count", "-opw", "pw", Path("locked.pdf")});
    EXPECT_EQ(unlocked.exitCode, 0);
    EXPECT_EQ(unlocked.stdOut, "5\n");

    ASSERT_TRUE(WriteDamagedPdf(Path("damaged.pdf")));
    const QStringList before = Files();
    ExpectFailure({"--page-count", Path("locked.pdf")}, ConverterExit::PasswordNeeded, before);
    ExpectFailure({"--page-count", "-opw", "wrong", Path("locked.pdf")}, ConverterExit::WrongPassword, before);
    ExpectFailure({"--page-count", Path("damaged.pdf")}, ConverterExit::Damaged, before);
    ExpectFailure({"--page-count", Path("missing.pdf")}, ConverterExit::CannotOpen, before);
    // Nothing to count with, nothing to write.
    ExpectFailure({"--page-count", pdf, Path("out.txt")}, 2, before);
    ExpectFailure({"--page-count", "-f", "1", pdf}, 2, before);
}

// --serve: one converter, one command after another, one answer line each. The document it
// keeps open serves the next command on the same file, but never a file changed since or a
// different password.
TEST_P(EngineTest, ServesCommandsOneAfterAnother)
{
    const QString pdf = MakePdf("five.pdf", {{"one"}, {"two"}, {}, {"four"}, {"five"}});
    ASSERT_TRUE(EncryptPdf(pdf, Path("locked.pdf"), "pw", "owner"));
    ASSERT_TRUE(QFile(Path("notes.txt")).open(QIODevice::WriteOnly));
    QProcess converter;
    converter.start(Converter(), {"--serve"});
    auto ask = [&](const QStringList &arguments) {
        QByteArray command;
        for (const QString &argument : arguments)
            command += QFile::encodeName(argument) + '\0';
        converter.write(command + '\0');
        while (!converter.canReadLine() && converter.waitForReadyRead(60000)) {
        }
        return converter.readLine();
    };
    EXPECT_EQ(ask({"--page-count", "--", pdf}), "0 5\n");
    EXPECT_EQ(ask({"-f", "1", "-l", "2", "--", pdf, Path("a.txt")}), "0 pages 2\n");
    EXPECT_EQ(ask({Path("notes.txt"), Path("b.txt")}),
              "4 pdftotext: '" + Path("notes.txt").toUtf8() + "' is not a PDF file\n");
    EXPECT_EQ(ask({"-f", "3", "--", pdf, Path("b.txt")}), "0 pages 3 blank 3\n");
    EXPECT_EQ(ReadBytes(Path("a.txt")) + ReadBytes(Path("b.txt")),
              "one\r\n\r\n\ftwo\r\n\r\n\f\ffour\r\n\r\n\ffive\r\n\r\n\f");

    MakePdf("five.pdf", {{"changed"}});
    EXPECT_EQ(ask({"--", pdf, Path("c.txt")}), "0 pages 1\n");
    EXPECT_EQ(ReadBytes(Path("c.txt")), "changed\r\n\r\n\f");
    EXPECT_EQ(ask({"-opw", "pw", Path("locked.pdf"), Path("d.txt")}), "0 pages 5 blank 3\n");
    EXPECT_EQ(ask({"-opw", "wrong", Path("locked.pdf"), Path("e.txt")}).left(2), "7 ");
    EXPECT_EQ(ask({Path("locked.pdf"), Path("e.txt")}).left(2), "6 ");
    EXPECT_EQ(ask({"--bad"}).left(2), "2 ");

    converter.closeWriteChannel();
    ASSERT_TRUE(converter.waitForFinished(60000));
    EXPECT_EQ(converter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(converter.exitCode(), 0);
    EXPECT_EQ(converter.readAllStandardError(), "");
    EXPECT_EQ(Files(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "five.pdf", "locked.pdf", "notes.txt"}));
}

// A PDF cut short while the converter reads it (a copy onto it started again): reading past its
// new end is a bus error, which the converter answers as a file that changed while it was read
// instead of crashing, and the text it was writing goes.
TEST_F(ConverterTest, AFileCutShortWhileReadIsAnsweredNotACrash)
{
    QList<QStringList> pages;
    for (int page = 1; page <= 300; ++page)
        pages << QStringList{QStringLiteral("Page %1 of the long one").arg(page)};
    const std::string pdf = MakePdf("long.pdf", pages).toStdString();
    const std::string text = Path("long.txt").toStdString();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CatchBusErrors(false);
            ConverterSession session;
            OpenDocument &opened = session.opened;
            struct stat before;
            stat(pdf.c_str(), &before);
            // The page count opens the document and keeps it, read from a mapping of the file.
            RunCommand({"--page-count", pdf}, session);
            TempFile out;
            out.Create(text);
            truncate(pdf.c_str(), 2000);
            // A command that found the document before the cut reads its last page now.
            if (poppler::document *document = opened.find(pdf, before, std::string()))
                std::unique_ptr<poppler::page>(document->create_page(299))->text();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(ConverterExit::CannotOpen),
        "pdftotext: cannot read '.*long\\.pdf': it changed while it was read");
    EXPECT_EQ(Files(), QStringList({"long.pdf"}));
}

TEST_P(EngineTest, WritesNextToThePdfWithoutATextFileArgument)
{
    MakePdf("a.b/report.PDF");
    MakePdf("a.b/noextension");
    ASSERT_EQ(Convert({Path("a.b/report.PDF")}).exitCode, 0);
    ASSERT_EQ(Convert({Path("a.b/noextension")}).exitCode, 0);
    EXPECT_EQ(QDir(Path("a.b")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"noextension", "noextension.txt", "report.PDF", "report.txt"}));
    EXPECT_EQ(ReadBytes(Path("a.b/report.txt")), "Some words\r\n\r\n\f");

    // A PDF whose name already ends in .txt would be replaced by its own text: refused.
    const QByteArray pdfBytes = ReadBytes(MakePdf("odd.txt"));
    ExpectFailure({Path("odd.txt")}, ConverterExit::CannotWrite, Files());
    EXPECT_EQ(ReadBytes(Path("odd.txt")), pdfBytes);
}

TEST_P(EngineTest, TakesAwkwardPathsAsTheyAre)
{
    for (const QString &name : QStringList{"with space/my \"quoted\" file.pdf", "-starts-with-dash.pdf"}) {
        SCOPED_TRACE(name.toStdString());
        MakePdf(name);
        const QString textPath = Path(name).chopped(4) + " out \"1\".txt";
        ASSERT_EQ(Convert({"--", Path(name), textPath}).exitCode, 0);
        EXPECT_EQ(ReadBytes(textPath), "Some words\r\n\r\n\f");
    }
    // Relative, from the PDF's own folder: the dash would read as an option without "--".
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(Converter(), {"--", "-starts-with-dash.pdf"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(ReadBytes(Path("-starts-with-dash.txt")), "Some words\r\n\r\n\f");
}

TEST_P(EngineTest, ReplacesAnExistingTextFileButNotAFolder)
{
    MakePdf("a.pdf");
    QFile old(Path("a.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    ASSERT_EQ(Convert({Path("a.pdf")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("a.txt")), "Some words\r\n\r\n\f");
    EXPECT_EQ(Files(), QStringList({"a.pdf", "a.txt"}));

    // Found out only when the finished text is renamed: the temporary file goes too.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    ExpectFailure({Path("a.pdf"), Path("folder.txt")}, ConverterExit::CannotWrite, Files());
    EXPECT_TRUE(QDir(Path("folder.txt")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    ExpectFailure({Path("a.pdf"), Path("no such folder/a.txt")}, ConverterExit::CannotWrite, Files());
}

} // namespace
