#pragma once

#include <QTableView>

class QAction;
class ResultsModel;

// The results list in report style: columns of fixed widths under a header that never sorts, whole rows
// selected (Shift and Ctrl extend the selection), a tick box in front of every row and one
// in the first column's header that ticks or unticks them all. Space ticks or unticks the
// selected rows; typing a word's first letters jumps to the next row holding it; the context
// menu ticks or unticks everything, and its "Columns" (ResultColumnsMenu) adds optional ones.
class ResultsView : public QTableView
{
    Q_OBJECT

public:
    explicit ResultsView(QWidget *parent = nullptr);

    void setResultsModel(ResultsModel *model);
    ResultsModel *resultsModel() const { return m_model; }

    // Ticks every selected row, or unticks them all when the current row is ticked already.
    void toggleSelectedTicks();

    void keyboardSearch(const QString &search) override;

    QAction *tickAllAction() const { return m_tickAll; }
    QAction *untickAllAction() const { return m_untickAll; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitRowHeight();

    ResultsModel *m_model = nullptr;
    QAction *m_tickAll = nullptr;
    QAction *m_untickAll = nullptr;
};
