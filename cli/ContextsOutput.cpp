/*
 * Streams the contexts of one word from the kept texts as tab-separated rows. A header row comes
 * first. Then each batch that ContextSearch returns is written and dropped before the next one is
 * requested.
 */
#include "ContextsOutput.h"

#include "counting/WordCleaning.h"
#include "report/FilesReportText.h"
#include "run/ContextSearch.h"
#include "run/RunTexts.h"

namespace {

void writeRow(const QStringList &cells, std::FILE *out)
{
    const QByteArray line = TabSeparatedText({cells}, u"\n").toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), out);
}

} // namespace

int PrintContexts(const RunTexts &texts, const QString &word, int width, std::FILE *out)
{
    ContextSearch search(texts, CleanerFor(texts.options())(word));
    writeRow(ContextsHeader(), out);
    std::vector<WordContext> found;
    std::int64_t printed = 0;
    // A piece at a time, so that a word with millions of contexts never holds them all.
    while (!search.done()) {
        found.clear();
        search.findMore(found);
        for (const WordContext &context : found)
            writeRow(ContextCells(texts, context, width), out);
        printed += std::int64_t(found.size());
    }
    std::fflush(out);
    // The status is 1 when no context was found, even though the header row has already been
    // written.
    return printed > 0 ? 0 : 1;
}
