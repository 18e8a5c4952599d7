#pragma once

#include "counting/Totals.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class ResultTable;

// The results table as column-aligned text: every cell padded with spaces to its column's
// width and followed by a tab, every line ended by lineEnd. A column is as wide as its
// longest cell over all rows, ticked or not, and, with a header line, its header. Only the
// rows for which isIncluded says yes are written. yield, when given, is called once for
// every row visited, so that a window can handle its events while a long table is written.
QString AlignedTableText(const ResultTable &table, const std::function<bool(qsizetype)> &isIncluded, bool withHeader,
                         QStringView lineEnd = u"\r\n", const std::function<void()> &yield = {});

// The captions of the four total labels, in label order.
QStringList TotalsCaptions(const Totals &totals);
