// Writes the small archive that the cluster tests count:
//   make_cluster_pdfs FOLDER
// Six PDFs of one to three pages whose words overlap (so that the shards' counts must be
// summed), with letter case, punctuation, Latin-1 letters, and a space or an accent in some
// file names; one PDF with an empty page (no text at all); and a damaged PDF that the
// converter cannot read.
#include "TestPdf.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

const char *const Vocabulary[] = {"the", "The",   "archive", "of",   "letters,", "café", "naïve", "Zürich",
                                  "and", "shard", "merge.",  "word", "count",    "line", "page",  "one",
                                  "two", "three", "Ärger",   "déjà", "fin",      "Fin",  "table", "row"};

// The same pages for the same seed: word after word drawn by a small linear congruence.
QList<QStringList> Pages(unsigned seed, int pages, int lines)
{
    QList<QStringList> document;
    for (int p = 0; p < pages; ++p) {
        QStringList page;
        for (int l = 0; l < lines; ++l) {
            QStringList words;
            const int count = 4 + int((seed + unsigned(l)) % 5);
            for (int w = 0; w < count; ++w) {
                seed = seed * 1103515245u + 12345u;
                words << QString::fromUtf8(Vocabulary[(seed >> 16) % std::size(Vocabulary)]);
            }
            page << words.join(u' ');
        }
        document << page;
    }
    return document;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cluster_pdfs FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    struct Document
    {
        const char *name;
        unsigned seed;
        int pages;
        int lines;
    };
    const Document documents[] = {{"alpha.pdf", 1, 2, 6},       {"beta.pdf", 2, 1, 9},
                                  {"gamma notes.pdf", 3, 3, 4}, {"r\u00e9sum\u00e9.pdf", 4, 1, 5},
                                  {"delta.pdf", 5, 2, 7},       {"epsilon.pdf", 6, 1, 3}};
    bool written = true;
    for (const Document &d : documents)
        written = WriteTextPdf(folder.filePath(QString::fromUtf8(d.name)), Pages(d.seed, d.pages, d.lines)) && written;
    written = WriteTextPdf(folder.filePath("blank.pdf"), {{}}) && written;
    written = WriteDamagedPdf(folder.filePath("damaged.pdf")) && written;
    if (!written) {
        std::fprintf(stderr, "make_cluster_pdfs: cannot write the PDFs into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
