/*
 * Serves the rows of the contexts window from a vector of WordContext places; the left, word and
 * right texts of a row are computed by ContextLineOf only when a view asks, from the run's texts
 * at the given width. append grows the rows in blocks while a search goes on; replace swaps them
 * all after a sort and drops the cached line. shownTable and shownText build every row's cells
 * through ContextCells for export, without touching the cache.
 */
#include "ContextsModel.h"

#include "report/FilesReportText.h"

#include "run/ContextSearch.h"
#include "run/RunTexts.h"

ContextsModel::ContextsModel(const RunTexts &texts, int width, QObject *parent)
    : QAbstractTableModel(parent)
    , m_texts(texts)
    , m_width(width)
{
}

int ContextsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_contexts.size());
}

int ContextsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const ContextLine &ContextsModel::lineOf(int row) const
{
    // A view asks for Left, Word and Right of one row in turn, so the line is computed once for
    // the three; -1 means nothing is cached.
    if (row != m_cachedRow) {
        m_cachedLine =
            ContextLineOf(m_texts.bytes(m_contexts[std::size_t(row)].text), m_contexts[std::size_t(row)], m_width);
        m_cachedRow = row;
    }
    return m_cachedLine;
}

QVariant ContextsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Alignment is answered for every column before the text roles are checked.
    if (role == Qt::TextAlignmentRole) {
        // A key word in context: the left contexts end at the words' column, the right ones
        // start beside it.
        if (index.column() == LeftColumn || index.column() == PageColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == WordColumn)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The tooltip carries the same text as the cell, so an elided context can still be read in
    // full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const WordContext &context = m_contexts[std::size_t(index.row())];
    switch (index.column()) {
    case FileColumn:
        return m_texts.text(context.text).tag;
    case PageColumn:
        return context.page;
    case LeftColumn:
        return lineOf(index.row()).left;
    case WordColumn:
        return lineOf(index.row()).word;
    // RightColumn falls here; columnCount keeps the column below ColumnCount.
    default:
        return lineOf(index.row()).right;
    }
}

QVariant ContextsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return ContextsHeader().at(section);
}

void ContextsModel::append(std::vector<WordContext> &&found)
{
    // An empty block would give a last row below the first in beginInsertRows, so it returns
    // before that.
    if (found.empty())
        return;
    const int first = rowCount();
    // Example: 100 rows and 25 found insert rows 100 to 124; existing rows keep their places, so
    // the cache stays valid.
    beginInsertRows({}, first, first + int(found.size()) - 1);
    m_contexts.insert(m_contexts.end(), found.begin(), found.end());
    endInsertRows();
}

void ContextsModel::replace(std::vector<WordContext> &&contexts)
{
    beginResetModel();
    m_contexts = std::move(contexts);
    // The same row number now holds a different context, so the cached line must not be reused.
    m_cachedRow = -1;
    endResetModel();
}

std::vector<QStringList> ContextsModel::shownTable() const
{
    std::vector<QStringList> table;
    // One more entry for the header row.
    table.reserve(m_contexts.size() + 1);
    table.push_back(ContextsHeader());
    for (const WordContext &context : m_contexts)
        table.push_back(ContextCells(m_texts, context, m_width));
    return table;
}

QString ContextsModel::shownText(bool commaSeparated) const
{
    const auto line = [commaSeparated](const QStringList &cells) {
        // Each row is turned into text alone; the tab-separated form ends its line with LF.
        return commaSeparated ? CommaSeparatedText({cells}) : TabSeparatedText({cells}, u"\n");
    };
    QString text = line(ContextsHeader());
    for (const WordContext &context : m_contexts)
        text += line(ContextCells(m_texts, context, m_width));
    return text;
}
