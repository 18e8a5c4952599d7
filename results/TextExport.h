#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class ResultTable;

// The text exports of the results table. They take the table and one tick flag per row
// (true = ticked) and know nothing of windows. yield, when given, is called once for every
// row visited, so that a window stays usable while a long table is written.

// The text file's content: the header line and one line per ticked row, every cell padded to
// its column's width (header and every row, ticked or not, count) and followed by a tab,
// every line ended by CR LF, and one more CR LF at the end.
QString ResultsFileText(const ResultTable &table, const std::vector<bool> &ticked,
                        const std::function<void()> &yield = {});

// The clipboard's text: one line per ticked row, no header line and no extra line end; the
// headers do not widen the columns. Empty when no row is ticked.
QString ResultsClipboardText(const ResultTable &table, const std::vector<bool> &ticked,
                             const std::function<void()> &yield = {});

// Replaces the file at path with bytes. The bytes go to a temporary file in the same folder
// that is renamed over the target only once complete, so a failure never leaves the target
// half-written. A file whose owner may not write it counts as read-only and stays as it is.
// Returns an empty string on success, otherwise the reason it failed.
QString WriteFileAtomically(const QString &path, const QByteArray &bytes);
