#pragma once

#include "ResultTable.h"

#include <vector>

// The per-file table the export tests share: five rows, from two files whose names hold "=",
// with rows 2 and 5 (from 1) ticked.
inline ResultTable FivePerFileRows()
{
    ResultTable table;
    table.reset({{"Filename", 5000}, {"Words", 1500}, {"Count", 1000}});
    table.appendRows("/data/a=b.pdf", {{"alpha", 1}, {"be=ta", 2}, {"gamma", 30}});
    table.appendRows("=1+2", {{"delta", 4}, {"omega", 1234567}});
    return table;
}

inline const std::vector<bool> RowsTwoAndFiveTicked{false, true, false, false, true};
