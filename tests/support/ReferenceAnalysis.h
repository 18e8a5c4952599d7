#pragma once

#include "counting/ResultTable.h"
#include "counting/TextScanner.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The analysis done the slow, literal way: decode the whole text into a string, split it
// into lines at CR and the lines into tokens at single spaces, keep the ASCII letters,
// fold case, tally in a map and order by count, then by the words' character codes. The
// fast scanner must agree with it on every input.
struct ReferenceResult
{
    Totals totals;
    std::vector<WordCount> rows;
};

QString ReferenceDecode(const QByteArray &bytes);
// One file's bytes, followed by the space the run appends.
ReferenceResult ReferenceAnalyse(const QByteArray &bytes, bool ignoreCase);
// The pages of one file's text: the decoded text split at every form feed, an empty last part
// dropped, each part judged on its own characters.
TextPages ReferencePages(const QByteArray &bytes);
