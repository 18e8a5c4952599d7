#pragma once

#include "counting/WordContexts.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class RunTexts;

// The contexts of a word as the Contexts window lists them: File, Page, Left, Word, Right
// over a vector of occurrences; a row's texts are read from the run's texts when it is shown,
// so a million rows hold only their places.
class ContextsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { FileColumn, PageColumn, LeftColumn, WordColumn, RightColumn, ColumnCount };

    ContextsModel(const RunTexts &texts, int width, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends found contexts as one block of rows.
    void append(std::vector<WordContext> &&found);
    // Replaces every row, as a sort does.
    void replace(std::vector<WordContext> &&contexts);
    std::vector<WordContext> &contexts() { return m_contexts; }

    // The header and every row.
    std::vector<QStringList> shownTable() const;
    // The same as Copy and Save write it: tab-separated with LF line ends, or CSV. Written row
    // by row, so that a million rows never stand as cells all at once.
    QString shownText(bool commaSeparated) const;

private:
    const ContextLine &lineOf(int row) const;

    const RunTexts &m_texts;
    int m_width;
    std::vector<WordContext> m_contexts;
    // The row painted last: its three cells are asked for one after another.
    mutable int m_cachedRow = -1;
    mutable ContextLine m_cachedLine;
};
