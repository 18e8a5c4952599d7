#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <vector>

// One column of texts under a header caption: the file list holds one full path a row, the
// preview one line of text a row. Rows stay in the order they were added; duplicates are
// allowed and nothing is checked.
class TextListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TextListModel(QString header, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int count() const { return int(m_texts.size()); }
    const QString &text(int row) const { return m_texts[std::size_t(row)]; }
    QStringList texts() const;

    void append(const QStringList &texts);
    void setTexts(std::vector<QString> texts);
    void clear();
    void removeRowAt(int row);
    // Removes the given rows, from the last to the first, so the rows still to be visited
    // keep their positions; the others keep their order. Invalid and repeated rows are skipped.
    void removeRowsAt(std::vector<int> rows);

private:
    QString m_header;
    std::vector<QString> m_texts;
};
