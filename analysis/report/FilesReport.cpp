/*
 * Keeps the per-file rows sorted by position, so set finds a row by binary search and merge simply
 * sets each row of the other report.
 */
#include "FilesReport.h"

#include <algorithm>

void FilesReport::set(FileReport row)
{
    const auto at = std::lower_bound(m_files.begin(), m_files.end(), row.position,
                                     [](const FileReport &r, int position) { return r.position < position; });
    // A row whose position is already present replaces the old row, so when merged reports share a
    // position the other report's row wins.
    if (at != m_files.end() && at->position == row.position)
        *at = std::move(row);
    else
        m_files.insert(at, std::move(row));
}

void FilesReport::merge(const FilesReport &other)
{
    for (const FileReport &row : other.m_files)
        set(row);
    m_readByOcr = m_readByOcr || other.m_readByOcr;
}

FilesTotal FilesReport::total() const
{
    FilesTotal total;
    // files counts every row, but the sums take only the counted rows.
    total.files = int(m_files.size());
    for (const FileReport &row : m_files) {
        if (!row.counted)
            continue;
        total.pages += row.pages.count;
        total.pagesWithoutText += PageCount(row.pages.withoutText);
        total.blankPages += PageCount(row.pages.blank);
        total.ocrPages += PageCount(row.pages.ocr);
        total.unreadablePages += PageCount(row.pages.unreadable);
        total.totals += row.totals;
    }
    return total;
}
