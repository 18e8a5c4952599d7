#pragma once

#include "counting/WordCleaning.h"

#include <QByteArrayView>
#include <QString>

#include <string>
#include <vector>

// The words of a stop list, each cleaned as the mode of counting cleans a word, or why there
// are none.
struct StopListWords
{
    std::vector<std::string> words; // in the list's order; entries that clean to nothing left out
    QString error;                  // empty when the list was read

    bool ok() const { return error.isEmpty(); }
};

// A stop list's text: UTF-8, a byte-order mark allowed, one word a line. Lines starting with
// "#" are comments and blank lines are ignored; a CR before the LF is allowed. `name` begins
// the error text: "NAME: line N is not UTF-8".
StopListWords ParseStopList(QByteArrayView text, const WordCleaner &clean, const QString &name);

// The stop list in a file. A file that cannot be read gives
// "FILE: cannot read the stop list: REASON".
StopListWords ReadStopList(const QString &path, const WordCleaner &clean);
