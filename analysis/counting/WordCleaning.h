#pragma once

#include "counting/CountOptions.h"

#include <QStringView>

#include <functional>
#include <string>
#include <string_view>

// A word as a mode of counting turns it into a table's word: what a stop list's entry is
// compared as. The result is UTF-8; an empty one means the text holds no word.
using WordCleaner = std::function<std::string(QStringView)>;

// The letter mode's word: its ASCII letters A-Z and a-z only, lower-cased when case is ignored,
// as TextScanner keeps them ("Don't" gives "dont").
std::string CleanedLetterWord(QStringView word, bool ignoreCase);

// The cleaner of the words the given options count. The one place that chooses it: each mode
// of counting words is added here.
WordCleaner CleanerFor(const CountOptions &options);

// The number of code points of a UTF-8 word.
std::size_t CodePointCount(std::string_view utf8);
