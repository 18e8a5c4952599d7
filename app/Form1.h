#pragma once

#include "app/AppSettings.h"
#include "app/MainLayout.h"
#include "app/WindowRunHost.h"

#include <QMainWindow>

#include <memory>

class ClientAreaWatcher;
class FileListView;
class PreviewRunner;
class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QProgressBar;
class QRadioButton;
class QToolBar;
class ReportListView;
class TabControl;
class TextListModel;
class UserInteraction;
class EngineOptions;
class OcrOptions;
class WordOptions;

// The main window: the file list and its preview on the tab "Files", the analysis options on
// the tab "Options", the progress bar, the menu bar and the toolbar "Standard". It is the
// host of every analysis run it starts.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // The runs leave their results in results, which shows them in place of this window.
    Form1(UserInteraction &interaction, ResultsSink &results, QWidget *parent = nullptr);
    ~Form1() override;

    void AddFiles();
    void AddFolder();
    void ClearList();
    void ClearSelectedFiles();
    void RemoveCurrentFile();
    void AddDroppedFiles(const QStringList &paths);
    void AddDroppedFolder(const QString &folder);
    // Appends each path as one row, unchanged.
    void appendFiles(const QStringList &paths);
    // Appends the files of the folder and of every folder below it whose names match the
    // pattern ("*.pdf"), level by level; the window stays usable meanwhile.
    void appendFolderTree(const QString &folder, const QString &pattern);
    // Shows the first lines of the current row's text in the preview list.
    void ShowPreview();
    void Start();
    void Help();
    void LoadSampleFiles();
    void WatchDemoVideo();
    void OpenFaq();
    void VisitHomePage();
    // The program's name, version and licence in a message box.
    void About();
    void CreateStaticBar();
    void SplashShow();
    void ApplySkin(const QString &skinPath);
    void MaybeVisitHomePage();

    // Lays the controls out for a client area of W x H twips. The client area counts the
    // menu bar and the toolbar in, as the design tops do: the tab control's top, 1620 twips,
    // lies just below them.
    void Layout(int clientWidth, int clientHeight);
    const MainLayout &layoutTwips() const { return m_layout; }

    static QString SkinPath();
    static QString HelpText();
    static QString AboutText();
    static const QString HomePage;
    static const QString FaqPage;
    static const QString OpenFilesTitle;
    static const QString OpenFilesFilter;
    static const QString FolderExtensionPrompt;
    static const QString FolderBrowserPrompt;

    bool isRunning() const { return m_run->isRunning(); }
    bool isWalking() const { return m_walking; }
    // A run or a folder walk is under way: the file list stays as it is.
    bool isBusy() const { return isRunning() || m_walking; }
    bool isPreviewWaiting() const;
    // How long a folder walk runs before it lets the window's events through; 0 lets them
    // through at every folder and entry, so a test knows where the walk stands.
    void setWalkYieldInterval(int milliseconds) { m_walkYieldIntervalMs = milliseconds; }
    WindowRunHost &runHost() { return *m_run; }
    QStringList files() const;
    TextListModel &fileList() { return *m_files; }
    TextListModel &previewList() { return *m_preview; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *commandAction(int id) const;

    TabControl *TabControl1 = nullptr;
    FileListView *ListView1 = nullptr;
    ReportListView *ListView3 = nullptr;
    QGroupBox *Frame2 = nullptr;
    WordOptions *wordOptions = nullptr;     // what a word is and what the table leaves out
    OcrOptions *ocrOptions = nullptr;       // whether and in which languages scans are read
    EngineOptions *engineOptions = nullptr; // which library reads the text
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *Check1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    QMenu *m1 = nullptr;
    QAction *m2 = nullptr;
    QAction *m3 = nullptr;
    QAction *m4 = nullptr;
    QAction *m5 = nullptr;
    QAction *m6 = nullptr;
    QAction *m7 = nullptr;
    QAction *m8 = nullptr;
    QMenu *m9 = nullptr;
    QAction *m10 = nullptr;
    QAction *m12 = nullptr;
    QMenu *m155 = nullptr;
    QAction *m15 = nullptr;
    QAction *m16 = nullptr;
    QAction *m17 = nullptr;
    QAction *m18 = nullptr;
    QAction *m19 = nullptr;
    QAction *m20 = nullptr;
    QAction *m21 = nullptr;

public slots:
    // Runs the command with this id; an unknown id does nothing.
    void dispatchCommand(int id);

signals:
    // The window has been closed for good; the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void createControls();
    void createMenus();
    void Load();
    void restoreOptions();
    void setOptionButtons(bool option1, bool option2);
    void placeControls();
    void placeTabContents();
    void updateCommandStates();
    void showPreviewLines(const QStringList &lines);
    void setPreviewBusy(bool busy);

    UserInteraction &m_interaction;
    AppSettings m_settings;
    ResultsSink &m_results;
    TextListModel *m_files = nullptr;
    TextListModel *m_preview = nullptr;
    QToolBar *m_toolBar = nullptr;
    MainLayout m_layout;
    std::unique_ptr<ClientAreaWatcher> m_clientArea;
    std::unique_ptr<WindowRunHost> m_run;
    bool m_closeAfterRun = false;
    PreviewRunner *m_previewRunner = nullptr;
    bool m_previewBusy = false;
    bool m_walking = false;
    bool m_stopWalk = false;
    int m_walkYieldIntervalMs = 30;
};
