#pragma once

#include "counting/ResultTable.h"
#include "report/FilesReport.h"
#include "results/ResultsLayout.h"
#include "results/SpreadsheetExport.h"
#include "run/RunHost.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>

class ChartWindow;
class ClientAreaWatcher;
class ContextsLauncher;
class FilesWindow;
class FittingCaption;
class LinkLabel;
class QAction;
class QGroupBox;
class QLabel;
class QToolBar;
class ResultColumnsMenu;
class ResultsModel;
class ResultsView;
class UserInteraction;

// The ids of the results window's toolbar commands.
enum ResultsCommandId : int {
    SaveResultsCommand = 1000,
    SaveExcelCommand = 1001,
    SaveClipboardCommand = 1002,
    BackCommand = 1004,
    ChartCommand = 1005,
};

// The results window: the four totals of a run in Frame1, the results table in ListView1 and
// the toolbar "Standard" with Back and the saves. An analysis run fills it as its results
// sink; it is built at its first use and lives, hidden between runs, until the program ends.
// Closing it ends the program. Right of the totals, Label5 tells how many files and pages
// were read and links to the "Files" window, which shows what each file held; Label6 below it
// tells what the table's filter left out.
class Form2 : public QMainWindow, public ResultsSink
{
    Q_OBJECT

public:
    explicit Form2(UserInteraction &interaction, QWidget *parent = nullptr);
    ~Form2() override;

    // The window that Back shows again and that showing the results hides.
    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }

    void resetTable(const std::vector<ResultColumn> &columns) override;
    void setWordFilter(const WordFilter &filter) override;
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows) override;
    qsizetype rowCount() const override;
    void setTotals(const Totals &totals) override;
    void setFilesReport(const FilesReport &report) override;
    void showResults() override;
    bool keepsTexts() const override { return true; }
    void keepTexts(std::unique_ptr<RunTexts> texts) override;

    void CreateStaticBar();
    void Back();
    void ClearResults();
    // Asks for a file name (and whether to replace an existing file), then saves.
    void SaveResults();
    // Writes the header and the ticked rows to the file, replacing it, then says "Done.".
    void saveResultsTo(const QString &path);
    // The ticked rows in a new Calc sheet, or where no office answers, an .xlsx file.
    void SaveExcel();
    void SaveClipboard();
    // Opens the "Files" window, or brings it to the front.
    void ShowFiles();

    // Lays the controls out for a client area of W x H twips, toolbar included.
    void Layout(int clientWidth, int clientHeight);
    const ResultsLayout &layoutTwips() const { return m_layout; }

    bool isLoaded() const { return m_loaded; }
    // True while a save builds or writes its text; the other saves and Back wait meanwhile.
    bool isSaving() const { return m_saving; }
    ResultsModel &model() { return *m_model; }
    // The table's context menu "Columns".
    ResultColumnsMenu &columnsMenu() { return *m_columnsMenu; }
    const FilesReport &filesReport() const { return m_filesReport; }
    // Null until it is first opened.
    FilesWindow *filesWindow() const { return m_filesWindow; }
    // The contexts of the table's words, and the run's texts they are read from.
    ContextsLauncher &contexts() { return *m_contexts; }
    // Opens the "Chart" window, drawn anew from the table and the report.
    void ShowChart();
    // Null until it is first opened.
    ChartWindow *chartWindow() const { return m_chartWindow; }
    // Label5's caption as plain text: "Files: 12, pages: 480; 7 pages without text".
    static QString FilesCaption(const FilesTotal &total);
    // Label6's caption: "Filter on: 3 distinct words, 40 occurrences left out".
    static QString FilterNote(const LeftOutWords &leftOut);
    // Label5's captions as rich text, the whole one first, then shorter ones for less room.
    static QStringList FilesCaptions(const FilesTotal &total);
    const ResultTable &table() const { return m_table; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *commandAction(int id) const;

    static const QString SaveTitle;
    static const QString SaveFilter;
    static const QString ClipboardMessage;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    LinkLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr; // below Label5 while a filter is on: what it left out
    ResultsView *ListView1 = nullptr;

public slots:
    // Runs the command with this id; any other id does nothing.
    void dispatchCommand(int id);

signals:
    // The window has been closed; the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    class Saving;

    void createControls();
    void Load();
    void ensureLoaded();
    void setCaption(QLabel *label, const QString &caption);
    void placeControls();
    void placeLabel5();
    void updateCommandStates();
    void yieldNow();

    UserInteraction &m_interaction;
    ResultTable m_table;
    WordFilter m_wordFilter;
    ResultsModel *m_model = nullptr;
    ResultColumnsMenu *m_columnsMenu = nullptr;
    FilesReport m_filesReport;
    FilesWindow *m_filesWindow = nullptr;
    ContextsLauncher *m_contexts = nullptr;
    ChartWindow *m_chartWindow = nullptr;
    QWidget *m_mainWindow = nullptr;
    QToolBar *m_toolBar = nullptr;
    ResultsLayout m_layout;
    std::unique_ptr<ClientAreaWatcher> m_clientArea;
    std::unique_ptr<FittingCaption> m_filesCaption;
    std::unique_ptr<FittingCaption> m_filterCaption;
    bool m_loaded = false;
    bool m_saving = false;
    SpreadsheetExport m_spreadsheetExport;
    QElapsedTimer m_sinceYield;
    unsigned m_yieldCalls = 0;
};
