// MuPDF's converter reads a PDF from a mapping of its file, as poppler's does: a file cut
// short under it is answered as one that changed while it was read, not a crash. Its own test
// program, so that MuPDF and poppler never share one.

#include "TestPdf.h"
#include "converter/BusError.h"
#include "converter/ExitStatus.h"
#include "converter/MupdfCommand.h"
#include "converter/TempFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mupdf/fitz.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads a page and its text from the document kept open; MuPDF's errors are caught.
void ReadPage(fz_context *ctx, fz_document *document, int index)
{
    fz_page *page = nullptr;
    fz_stext_page *text = nullptr;
    fz_var(page);
    fz_var(text);
    fz_try(ctx)
    {
        page = fz_load_page(ctx, document, index);
        text = fz_new_stext_page_from_page(ctx, page, nullptr);
    }
    fz_always(ctx)
    {
        fz_drop_stext_page(ctx, text);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {}
}

TEST(MupdfCutShortTest, AFileCutShortWhileReadIsAnsweredNotACrash)
{
    QTemporaryDir dir;
    QList<QStringList> pages;
    for (int page = 1; page <= 300; ++page)
        pages << QStringList{QStringLiteral("Page %1 of the long one").arg(page)};
    const std::string pdf = dir.filePath("long.pdf").toStdString();
    ASSERT_TRUE(WriteTextPdf(QString::fromStdString(pdf), pages));
    const std::string text = dir.filePath("long.txt").toStdString();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CatchBusErrors(false);
            MupdfSession session;
            // The page count opens the document and keeps it, read from a mapping of the file.
            RunMupdfCommand({"--page-count", pdf}, session);
            TempFile out;
            out.Create(text);
            truncate(pdf.c_str(), 2000);
            // A command that found the document before the cut reads its last page now.
            if (session.document)
                ReadPage(session.context, session.document, 299);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(ConverterExit::CannotOpen),
        "pdftotext: cannot read '.*long\\.pdf': it changed while it was read");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"long.pdf"}));
}

} // namespace
