/*
 * Keeps rows of text in a vector and offers them to views as a flat list of one column, each
 * change wrapped in the matching begin and end notice so attached views stay in step. append adds
 * at the end, setTexts and clear reset the whole model, and removals work in runs of neighbouring
 * rows.
 */
#include "TextListModel.h"

#include "base/LocalPath.h"

#include <algorithm>
#include <functional>

TextListModel::TextListModel(QString header, QObject *parent)
    : QAbstractListModel(parent)
    , m_header(std::move(header))
{
}

int TextListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children: any valid parent has zero rows.
    return parent.isValid() ? 0 : count();
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    // An index of another model, out of range or under a parent gives no data, so text() is only
    // reached with a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // A path keeps the bytes of a name that is no UTF-8; it shows them as U+FFFD.
    if (role == Qt::DisplayRole)
        return DisplayedPath(text(index.row()));
    return {};
}

QVariant TextListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_header;
    return QAbstractListModel::headerData(section, orientation, role);
}

Qt::ItemFlags TextListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QStringList TextListModel::texts() const
{
    return QStringList(m_texts.begin(), m_texts.end());
}

void TextListModel::append(const QStringList &texts)
{
    // Returning early keeps beginInsertRows from being called with a last row before the first.
    if (texts.isEmpty())
        return;
    const int first = count();
    // With 5 rows and 3 texts the new rows are 5 to 7.
    beginInsertRows({}, first, first + int(texts.size()) - 1);
    m_texts.insert(m_texts.end(), texts.begin(), texts.end());
    endInsertRows();
}

void TextListModel::setTexts(std::vector<QString> texts)
{
    beginResetModel();
    m_texts = std::move(texts);
    endResetModel();
}

void TextListModel::clear()
{
    // An empty model is left as it is, so views see no reset.
    if (m_texts.empty())
        return;
    beginResetModel();
    m_texts.clear();
    endResetModel();
}

void TextListModel::removeRowAt(int row)
{
    removeRowsAt({row});
}

void TextListModel::removeRowsAt(std::vector<int> rows)
{
    // Descending and without repeats, then without invalid rows: {2, 5, 3, 3, 9} with 6 rows
    // becomes {5, 3, 2} and is removed as row 5, then rows 2 to 3.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= count(); });
    // Neighbouring rows go in one step, so clearing a large selection stays fast.
    for (std::size_t i = 0; i < rows.size();) {
        const int last = rows[i];
        int first = last;
        // Extends the run downward while the next row is one below its first.
        while (++i < rows.size() && rows[i] == first - 1)
            first = rows[i];
        beginRemoveRows({}, first, last);
        m_texts.erase(m_texts.begin() + first, m_texts.begin() + last + 1);
        endRemoveRows();
    }
}
