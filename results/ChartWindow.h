#pragma once

#include <QWidget>

class FilesReport;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class ResultTable;
class UserInteraction;

// The "Chart" window: three charts of the run, one a tab. The 30 most frequent words as
// horizontal bars, rank against count on logarithmic axes, and the words of each file from
// the per-file report. The first two draw the results table's rows, so they leave out what
// its filter left out; in the per-file layout they show one file or all files together.
// Save writes the chart shown as SVG (a name ending in ".svg") or PNG. Not modal; Escape
// closes it.
class ChartWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::size_t TopCount = 30;

    // The table is read again whenever the file shown changes; it must outlive the window.
    ChartWindow(UserInteraction &interaction, const ResultTable &table, QWidget *parent = nullptr);

    // Draws the charts anew from the table and the report, for all files.
    void setRun(const FilesReport &report);
    // The file whose words the first two charts show; an empty tag shows all files.
    void showFile(const QString &fileTag);

    // Asks for a file name (and whether to replace an existing file), then saves.
    void Save();
    // Writes the chart shown, as SVG or PNG by the name's ending, replacing the file.
    void saveTo(const QString &path);

    static const QString SaveFilter;

    QTabWidget *Charts = nullptr;
    QChartView *TopWordsChart = nullptr;
    QChartView *RankChart = nullptr;
    QChartView *FilesChart = nullptr;
    QLabel *FileLabel = nullptr;
    QComboBox *FileChoice = nullptr; // per-file layout only
    QPushButton *SaveButton = nullptr;

private:
    void drawWords();
    QChartView *addChart(const QString &tab, const QString &accessibleName);

    UserInteraction &m_interaction;
    const ResultTable &m_table;
};
