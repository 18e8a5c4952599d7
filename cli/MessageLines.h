#pragma once

#include <QString>

#include <cstdio>

struct ConversionFailure;

// The lines tallivorn-count prints on stderr, the same whether a run or a merge prints them.

// "tallivorn-count: FILE: REASON" for a file that gave no text.
QString UnreadableLine(const QString &path, const QString &reason);
// The reason part of it, with a hint where a password would help.
QString UnreadableReason(const ConversionFailure &failure);
// The warning for a PDF that holds no text (a scan without a text layer).
QString NoTextLine(const QString &path);
// A message of the run as a terminal shows it: "CAPTION: TEXT", then the details, with LF
// line ends.
QString MessageText(const QString &text, const QString &caption, const QString &details = {});

void WriteLine(std::FILE *stream, const QString &line);
