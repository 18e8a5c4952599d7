#pragma once

#include "run/ContextSearch.h"

#include <QString>

#include <cstdio>

class RunTexts;

constexpr int MaxContextWidth = 10000;

// Prints the contexts of `word` (cleaned here as the texts' mode cleans a word) in the kept
// texts, tab-separated under the header File, Page, Left, Word, Right, in list and text order,
// lines ended by LF. Returns 0, or 1 when the word does not occur.
int PrintContexts(const RunTexts &texts, const QString &word, int width, std::FILE *out);
