/*
 * Sets up the results list as a report-style QTableView whose header draws an all-ticks box in its
 * first section, and whose Space key, context menu and header click change the ResultsModel's
 * ticks. The view keeps a typed pointer to the model beside the one QTableView holds, so
 * setResultsModel is the call that enables the tick actions. Row height follows the font, and
 * type-ahead search is steered to the word column.
 */
#include "ResultsView.h"

#include "counting/ResultTable.h"
#include "results/ResultsModel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// The header whose first section shows the state of all tick boxes and switches them all.
class TickHeader : public QHeaderView
{
public:
    explicit TickHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setSectionsMovable(false);
        setHighlightSections(false);
        setSortIndicatorShown(false);
        setStretchLastSection(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    // The first section's icon is rebuilt from the model's CheckStateRole header data each time
    // the section is painted, so the model's headerDataChanged is enough to update it.
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (logicalIndex == 0 && model())
            option->icon = tickIcon(model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole).value<Qt::CheckState>());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int x = event->position().toPoint().x();
        // Only a left click within the indicator's width plus two margins from the section's left
        // edge switches the ticks. Anything but fully checked becomes all ticked, so a partly
        // ticked table is ticked first.
        if (event->button() == Qt::LeftButton && logicalIndexAt(x) == 0 && model()
            && x - sectionViewportPosition(0) < indicatorSize().width() + 2 * margin()) {
            if (auto *results = qobject_cast<ResultsModel *>(model()))
                results->setAllTicked(results->allTicksState() != Qt::Checked);
        }
        // The base handler still runs, so the section's normal click handling is kept.
        QHeaderView::mouseReleaseEvent(event);
    }

private:
    int margin() const { return style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this); }

    QSize indicatorSize() const
    {
        return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
                style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)};
    }

    QIcon tickIcon(Qt::CheckState state) const
    {
        // The pixmap is sized in device pixels and marked with the ratio, so the box is drawn at
        // the screen's density.
        QPixmap pixmap(indicatorSize() * devicePixelRatio());
        pixmap.setDevicePixelRatio(devicePixelRatio());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QStyleOptionViewItem option;
        option.initFrom(this);
        option.rect = QRect(QPoint(0, 0), indicatorSize());
        // Partly ticked maps to the style's NoChange state, the tristate mark.
        option.state |= state == Qt::Checked            ? QStyle::State_On
                        : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                        : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter, this);
        return QIcon(pixmap);
    }
};

} // namespace

ResultsView::ResultsView(QWidget *parent)
    : QTableView(parent)
{
    // A list in report style: no grid, no row numbers, rows of one height.
    setHorizontalHeader(new TickHeader(this));
    verticalHeader()->hide();
    // Fixed mode sizes every row from the default section size rather than from its contents, and
    // a minimum of 1 lets fitRowHeight set heights below the usual minimum.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    fitRowHeight();
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // ActionsContextMenu shows the view's actions as its context menu, so Tick All, Untick All and
    // any added later appear there.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_tickAll = new QAction(QStringLiteral("Tick All"), this);
    m_tickAll->setObjectName(QStringLiteral("tickAll"));
    m_untickAll = new QAction(QStringLiteral("Untick All"), this);
    m_untickAll->setObjectName(QStringLiteral("untickAll"));
    addAction(m_tickAll);
    addAction(m_untickAll);
    // Both handlers check m_model because the actions exist before any model is set.
    connect(m_tickAll, &QAction::triggered, this, [this] {
        if (m_model)
            m_model->setAllTicked(true);
    });
    connect(m_untickAll, &QAction::triggered, this, [this] {
        if (m_model)
            m_model->setAllTicked(false);
    });
}

void ResultsView::setResultsModel(ResultsModel *model)
{
    m_model = model;
    setModel(model);
}

void ResultsView::toggleSelectedTicks()
{
    if (!m_model || !selectionModel())
        return;
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    // If the current row is selected and ticked, the selection is unticked; otherwise it is
    // ticked. Example: a ticked current row outside the selection still ticks the selected rows.
    const bool currentTicked = current.isValid() && m_model->ticks()[std::size_t(current.row())];
    const bool tick = !(currentTicked && selectionModel()->isRowSelected(current.row()));
    // With whole rows selected, each range's top and bottom are row numbers, and setRangeTicked
    // clamps them to the rows there are.
    for (const QItemSelectionRange &range : selection)
        m_model->setRangeTicked(range.top(), range.bottom(), tick);
}

void ResultsView::keyPressEvent(QKeyEvent *event)
{
    // Space with no modifier but the keypad one toggles the ticks; Shift+Space and the like go to
    // the base view.
    if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier)) {
        toggleSelectedTicks();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ResultsView::changeEvent(QEvent *event)
{
    // A font change alters the font metrics, so the fixed row height is set again before the base
    // handling.
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
    QTableView::changeEvent(event);
}

void ResultsView::fitRowHeight()
{
    // Two pixels above the font's line height: a 16-pixel line gives 18-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
}

void ResultsView::keyboardSearch(const QString &search)
{
    // Typing looks for words, which stand in the second column of the per-file layout.
    if (m_model && selectionModel()) {
        const int wordColumn = m_model->table().wordColumn();
        const QModelIndex current = currentIndex();
        // Starting from the current row's word cell makes the search match words; with no current
        // cell it starts at the first row.
        const QModelIndex start =
            current.isValid() ? current.siblingAtColumn(wordColumn) : m_model->index(0, wordColumn);
        // The current index moves without changing the selection, and only when it differs, so the
        // base search then runs from that cell.
        if (start.isValid() && start != current)
            selectionModel()->setCurrentIndex(start, QItemSelectionModel::NoUpdate);
    }
    QTableView::keyboardSearch(search);
}
