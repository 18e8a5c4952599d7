// Writes a corpus of text PDFs: FILES documents of PAGES pages each, 45 lines of English-like
// text to a page, named NAME0001.pdf, NAME0002.pdf... (NAME defaults to "doc"). With BLANK,
// every BLANK-th page holds no text, like a scan without a text layer.
//   make_pdfs FOLDER FILES PAGES [SEED [NAME [BLANK]]]
#include "EnglishLikeText.h"
#include "TestPdf.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_pdfs FOLDER FILES PAGES [SEED [NAME [BLANK]]]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int files = std::atoi(argv[2]);
    const int pages = std::atoi(argv[3]);
    const QString name = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("doc");
    const int blank = argc > 6 ? std::atoi(argv[6]) : 0;
    QDir().mkpath(folder);
    EnglishLikeText text(argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 7);
    for (int f = 1; f <= files; ++f) {
        QList<QStringList> document;
        for (int p = 0; p < pages; ++p) {
            QStringList lines;
            if (blank <= 0 || (p + 1) % blank != 0) {
                for (int l = 0; l < 45; ++l)
                    lines << QString::fromStdString(text.nextLine(90));
            }
            document << lines;
        }
        const QString path = QDir(folder).filePath(name + QStringLiteral("%1.pdf").arg(f, 4, 10, QLatin1Char('0')));
        if (!WriteTextPdf(path, document)) {
            std::fprintf(stderr, "make_pdfs: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
