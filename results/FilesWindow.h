#pragma once

#include <QWidget>

class FilesModel;
class FilesReport;
class QPushButton;
class QTableView;
class UserInteraction;

// The "Files" window: what each file of the run held, a row per file and the total row, in a
// table sorted by a click on a column's header. Copy puts the table on the clipboard as
// tab-separated text with its header; Save writes it as CSV (a name ending in ".csv") or as
// tab-separated text. Not modal; Escape closes it.
class FilesWindow : public QWidget
{
    Q_OBJECT

public:
    FilesWindow(UserInteraction &interaction, QWidget *parent = nullptr);

    void setReport(const FilesReport &report);
    FilesModel &model() { return *m_model; }

    // Room for the whole table where the screen has it.
    QSize sizeHint() const override;

    void Copy();
    // Asks for a file name (and whether to replace an existing file), then saves.
    void Save();
    void saveTo(const QString &path);

    static const QString SaveFilter;

    QTableView *FilesTable = nullptr;
    QPushButton *CopyButton = nullptr;
    QPushButton *SaveButton = nullptr;

private:
    void sortByColumn(int column);

    UserInteraction &m_interaction;
    FilesModel *m_model = nullptr;
    int m_sortColumn = -1;
    bool m_descending = false;
};
