#pragma once

#include "report/FilesReport.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The per-file report as the "Files" window's table shows it: a row per file, in list order
// until a column is sorted, and the total row always last. Numbers are right-aligned; the
// rows are held as a plain vector, sorted through an order of their positions.
class FilesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FilesModel(QObject *parent = nullptr);

    void setReport(const FilesReport &report);
    const FilesReport &report() const { return m_report; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts the files by the column; the total row stays at the bottom. Numbers sort as numbers
    // (a file that was not counted before 0), page lists by their number of pages.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    bool isTotalRow(int row) const { return row == int(m_order.size()); }
    // The header, the rows as shown, and the total row: what Copy and Save write.
    std::vector<QStringList> shownTable() const;

private:
    const QStringList &cellsOfRow(int row) const;

    FilesReport m_report;
    std::vector<QStringList> m_cells; // by report row
    QStringList m_totalCells;
    std::vector<int> m_order; // report rows in the order shown
};
