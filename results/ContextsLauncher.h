#pragma once

#include <QObject>

#include <memory>
#include <vector>

class ContextsWindow;
class QAction;
class ResultsModel;
class ResultsView;
class RunTexts;
class UserInteraction;

// Opens the contexts of a row of the results table: a double-click on it, Enter, or the
// table's context menu's "Show Contexts". Keeps the last run's texts until they are let go
// (Back) or the results window goes (the program's end), and knows which text each file's
// rows came from in the per-file layout.
class ContextsLauncher : public QObject
{
    Q_OBJECT

public:
    ContextsLauncher(UserInteraction &interaction, ResultsView *view, QWidget *windowParent);
    ~ContextsLauncher() override;

    void keepTexts(std::unique_ptr<RunTexts> texts);
    // The next rows of the table come from the next text (the per-file layout appends one
    // text's rows at a time); `firstRow` is where they start.
    void textRowsStart(int firstRow);
    // Closes the window and removes the texts.
    void release();

    // Opens the contexts of the row's word; does nothing without texts or for no row.
    void showContexts(int row);

    const RunTexts *texts() const { return m_texts.get(); }
    ContextsWindow *window() const { return m_window; }
    QAction *showContextsAction() const { return m_showContexts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeWindow();

    UserInteraction &m_interaction;
    ResultsView *m_view;
    QWidget *m_windowParent;
    QAction *m_showContexts = nullptr;
    std::unique_ptr<RunTexts> m_texts;
    std::vector<int> m_textFirstRows;
    ContextsWindow *m_window = nullptr;
};
