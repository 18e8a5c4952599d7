/*
 * Connects a results view to the contexts window: a context-menu action, a double-click and an
 * unmodified Enter key on the view each lead to showContexts with a row. Whoever fills the table
 * hands over the run's texts through keepTexts and, in the per-file layout, the first row of each
 * text's block through textRowsStart; release drops both. At most one contexts window is open:
 * opening another closes the one before, and a window that closes itself clears the pointer
 * through its destroyed signal.
 */
#include "ContextsLauncher.h"

#include "counting/ResultTable.h"
#include "results/ContextsWindow.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"
#include "run/RunTexts.h"

#include <QAction>
#include <QKeyEvent>

#include <algorithm>

ContextsLauncher::ContextsLauncher(UserInteraction &interaction, ResultsView *view, QWidget *windowParent)
    : QObject(windowParent)
    , m_interaction(interaction)
    , m_view(view)
    , m_windowParent(windowParent)
{
    m_showContexts = new QAction(QStringLiteral("Show Contexts"), view);
    m_showContexts->setObjectName(QStringLiteral("showContexts"));
    view->addAction(m_showContexts);
    // With no current index the row is -1, which showContexts ignores.
    connect(m_showContexts, &QAction::triggered, this, [this] { showContexts(m_view->currentIndex().row()); });
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { showContexts(index.row()); });
    view->installEventFilter(this);
}

// The window reads the texts: it goes first.
ContextsLauncher::~ContextsLauncher()
{
    closeWindow();
}

bool ContextsLauncher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the keypad carries KeypadModifier, so only that bit is masked out; any other
        // modifier, such as Shift+Enter, lets the key through to the view, while a plain Enter is
        // consumed here.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            showContexts(m_view->currentIndex().row());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ContextsLauncher::keepTexts(std::unique_ptr<RunTexts> texts)
{
    // The open window reads the old texts, so it is closed before they are replaced.
    closeWindow();
    m_texts = std::move(texts);
}

void ContextsLauncher::textRowsStart(int firstRow)
{
    // Calls must come in ascending row order: showContexts looks rows up with upper_bound, which
    // needs the vector sorted.
    m_textFirstRows.push_back(firstRow);
}

void ContextsLauncher::release()
{
    closeWindow();
    m_texts.reset();
    m_textFirstRows.clear();
}

void ContextsLauncher::closeWindow()
{
    delete m_window;
    m_window = nullptr;
}

void ContextsLauncher::showContexts(int row)
{
    const ResultsModel *model = m_view->resultsModel();
    if (!m_texts || !model || row < 0 || row >= model->rowCount())
        return;
    const ResultTable &table = model->table();
    std::vector<int> textIndexes;
    if (table.isPerFile()) {
        // The texts whose rows start at or before this one: the last of them holds it.
        const auto after = std::upper_bound(m_textFirstRows.begin(), m_textFirstRows.end(), row);
        // Example: starts {0, 12, 30} and row 15; upper_bound points at 30, index 2, so the text
        // is 1. A row before the first start gives -1 and returns.
        const int text = int(after - m_textFirstRows.begin()) - 1;
        if (text < 0 || text >= m_texts->count())
            return;
        textIndexes.push_back(text);
    }
    // In the flat layout textIndexes stays empty, so the window searches every text.
    closeWindow();
    m_window = new ContextsWindow(m_interaction, *m_texts, std::string(table.word(row)), std::move(textIndexes),
                                  m_windowParent);
    // A window closed by the user is deleted later, possibly after a newer one is open; comparing
    // with the captured pointer keeps that late signal from clearing the newer window.
    connect(m_window, &QObject::destroyed, this, [this, window = m_window] {
        if (m_window == window)
            m_window = nullptr;
    });
    m_window->resize(m_window->sizeHint());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
