#pragma once

#include <QAbstractTableModel>

#include <vector>

#include <cstdint>

class ResultTable;
struct OptionalColumns;
struct ResultColumn;
struct WordCount;

// The results table as the window's list shows it: the run's ResultTable read in place (no
// copy into items), rows in run order, never sorted, and one tick box per row, in the first
// column. The ticks are held one bit a row, in the form the exports take them.
class ResultsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ResultsModel(ResultTable &table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Removes every row and column and creates the given columns.
    void resetTable(const std::vector<ResultColumn> &columns);
    // Appends one file's rows (or, in the combined layout, all of them), unticked. `words`
    // is the file's word total (all files' in the combined layout), rows left out included.
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows, std::uint64_t words);
    // Shows or hides the columns after Count; rows and ticks stay.
    void setOptionalColumns(const OptionalColumns &optional);
    // Removes every row; the columns stay.
    void clearRows();

    const ResultTable &table() const { return m_table; }
    const std::vector<bool> &ticks() const { return m_ticks; }
    qsizetype tickedCount() const { return m_tickedCount; }
    // Checked when every row is ticked, unchecked when none is, partly checked otherwise.
    Qt::CheckState allTicksState() const;

    void setTicked(int row, bool ticked);
    // Ticks or unticks the rows first to last.
    void setRangeTicked(int first, int last, bool ticked);
    void setAllTicked(bool ticked);

signals:
    void ticksChanged();

private:
    void ticksSet(int first, int last);

    ResultTable &m_table;
    std::vector<bool> m_ticks;
    qsizetype m_tickedCount = 0;
};
