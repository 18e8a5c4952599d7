/*
 * Builds the contexts window around a ContextSearch and a ContextsModel. The search finds
 * occurrences in pieces of about FillBytes of text, each piece appended to the model as one block:
 * one piece in the constructor, then one per zero-delay timer until the search is done. Sort, Copy
 * and Save need every row, so each first runs fillAll to finish the search at once. Column widths
 * come from font metrics rather than the rows, and the two context columns are sized again on
 * every viewport resize so the word column stays in view.
 */
#include "ContextsWindow.h"

#include "base/UserInteraction.h"
#include "results/ContextsModel.h"
#include "results/SaveDestination.h"
#include "results/TextExport.h"
#include "run/RunTexts.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// About this much text is searched between two looks at the window's events.
constexpr std::int64_t FillBytes = 256 << 10;
// The context width handed to the model, also counted in characters to size the context columns.
constexpr int Width = DefaultContextWidth;

// The left contexts lose their far end, not the end next to the word, when the column is
// narrow, and a file's path its middle, so that its name stays.
class ElidingDelegate : public QStyledItemDelegate
{
public:
    ElidingDelegate(Qt::TextElideMode mode, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_mode(mode)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base class fills the option, so this column's mode is not overwritten.
        option->textElideMode = m_mode;
    }

private:
    Qt::TextElideMode m_mode;
};

} // namespace

const QString ContextsWindow::SaveFilter = QStringLiteral("CSV Files (*.csv);;Text Files (*.txt);;All Files (*.*)");

ContextsWindow::ContextsWindow(UserInteraction &interaction, const RunTexts &texts, std::string word,
                               std::vector<int> textIndexes, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_interaction(interaction)
    , m_texts(texts)
    , m_search(texts, word, std::move(textIndexes))
{
    setObjectName(QStringLiteral("ContextsWindow"));
    // Escape, Back and the title bar all close, and closing deletes the window; a launcher learns
    // of it through destroyed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The word is UTF-8 bytes; their length is passed so the whole string is read.
    setWindowTitle(TitleFor(QString::fromUtf8(word.data(), qsizetype(word.size()))));
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    setFont(font);

    m_model = new ContextsModel(texts, Width, this);
    ContextsTable = new QTableView(this);
    ContextsTable->setObjectName(QStringLiteral("ContextsTable"));
    ContextsTable->setAccessibleName(QStringLiteral("Contexts"));
    ContextsTable->setModel(m_model);
    ContextsTable->verticalHeader()->hide();
    ContextsTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height with the vertical header hidden lets the view place rows without
    // measuring each one.
    ContextsTable->verticalHeader()->setDefaultSectionSize(ContextsTable->fontMetrics().height() + 4);
    ContextsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ContextsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ContextsTable->setWordWrap(false);
    ContextsTable->setShowGrid(false);
    // The delegates are children of the table and go with it.
    ContextsTable->setItemDelegateForColumn(ContextsModel::LeftColumn,
                                            new ElidingDelegate(Qt::ElideLeft, ContextsTable));
    ContextsTable->setItemDelegateForColumn(ContextsModel::FileColumn,
                                            new ElidingDelegate(Qt::ElideMiddle, ContextsTable));
    // Fixed widths: measuring a million rows would stall the window.
    const QFontMetrics metrics(font);
    // A whole context is measured as Width copies of 'n', so the column is sized from the font,
    // not from any row.
    const int context = metrics.horizontalAdvance(QString(Width, QLatin1Char('n')));
    m_fullContext = context;
    QHeaderView *header = ContextsTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(ContextsModel::FileColumn, metrics.horizontalAdvance(QStringLiteral("Report name.pdf")));
    header->resizeSection(ContextsModel::PageColumn, metrics.horizontalAdvance(QStringLiteral("Page 00")));
    header->resizeSection(ContextsModel::LeftColumn, context);
    header->resizeSection(ContextsModel::WordColumn, metrics.horizontalAdvance(QStringLiteral("nnnnnnnnnnnn")));
    header->resizeSection(ContextsModel::RightColumn, context);
    // The viewport, not the table, is watched, since its width is the room the columns share.
    ContextsTable->viewport()->installEventFilter(this);

    auto *sortLabel = new QLabel(QStringLiteral("&Sort by:"), this);
    SortBox = new QComboBox(this);
    SortBox->setObjectName(QStringLiteral("SortBox"));
    SortBox->setAccessibleName(QStringLiteral("Sort by"));
    SortBox->addItems(OrderNames());
    sortLabel->setBuddy(SortBox);
    // activated fires only on the user's choice, not on setCurrentIndex, so sortBy setting the box
    // does not call itself again; the index maps to ContextOrder because OrderNames lists the
    // orders in that order.
    connect(SortBox, &QComboBox::activated, this, [this](int index) { sortBy(ContextOrder(index)); });
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    CountLabel->setAccessibleName(QStringLiteral("Number of contexts"));

    CopyButton = new QPushButton(QStringLiteral("Copy"), this);
    CopyButton->setObjectName(QStringLiteral("CopyButton"));
    CopyButton->setAccessibleDescription(QStringLiteral("Copies the contexts, tab-separated, with their header"));
    connect(CopyButton, &QPushButton::clicked, this, &ContextsWindow::Copy);
    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setAccessibleDescription(QStringLiteral("Saves the contexts as CSV or tab-separated text"));
    connect(SaveButton, &QPushButton::clicked, this, &ContextsWindow::Save);
    BackButton = new QPushButton(QStringLiteral("Back"), this);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    BackButton->setAccessibleDescription(QStringLiteral("Closes the contexts"));
    connect(BackButton, &QPushButton::clicked, this, &ContextsWindow::Back);

    auto *top = new QHBoxLayout;
    top->addWidget(sortLabel);
    top->addWidget(SortBox);
    top->addStretch();
    top->addWidget(CountLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CopyButton);
    buttons->addWidget(SaveButton);
    buttons->addWidget(BackButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ContextsTable);
    layout->addLayout(buttons);
    setTabOrder(SortBox, ContextsTable);
    setTabOrder(ContextsTable, CopyButton);
    setTabOrder(CopyButton, SaveButton);
    setTabOrder(SaveButton, BackButton);

    auto *closeAction = new QAction(this);
    closeAction->setShortcut(Qt::Key_Escape);
    // Escape works anywhere in this window, but not in other windows.
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);

    // The first rows at once, the rest between the window's events.
    fillStep();
    // Returns at once if the first step already found everything.
    scheduleFill();
}

ContextsWindow::~ContextsWindow() = default;

QString ContextsWindow::TitleFor(const QString &word)
{
    return QStringLiteral("Contexts of \u201C") + word + QStringLiteral("\u201D");
}

QStringList ContextsWindow::OrderNames()
{
    return {QStringLiteral("List order"), QStringLiteral("First word to the left"),
            QStringLiteral("Second word to the left"), QStringLiteral("First word to the right"),
            QStringLiteral("Second word to the right")};
}

bool ContextsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ContextsTable->viewport() && event->type() == QEvent::Resize)
        fitContextColumns();
    return QWidget::eventFilter(watched, event);
}

// The key words stay in view however narrow the window: the contexts either side share the
// room the other columns leave, up to a whole context each; a left context loses its far end.
void ContextsWindow::fitContextColumns()
{
    QHeaderView *header = ContextsTable->horizontalHeader();
    const int others = header->sectionSize(ContextsModel::FileColumn) + header->sectionSize(ContextsModel::PageColumn)
                       + header->sectionSize(ContextsModel::WordColumn);
    // Example: a whole context of 300 px, a viewport of 700 and others of 250 give (700 - 250) / 2
    // = 225 each; a viewport of 200 gives -25, raised to the least, 50, and the table scrolls
    // sideways.
    const int least = m_fullContext / 6;
    const int each = std::clamp((ContextsTable->viewport()->width() - others) / 2, least, m_fullContext);
    header->resizeSection(ContextsModel::LeftColumn, each);
    header->resizeSection(ContextsModel::RightColumn, each);
}

QSize ContextsWindow::sizeHint() const
{
    // Room for the table's frame on both sides plus a margin; the width follows the header's full
    // length.
    const int frame = 2 * ContextsTable->frameWidth() + 40;
    QSize wanted(ContextsTable->horizontalHeader()->length() + frame, 480);
    // screen() can be null before the window is placed, and then the size is not bounded.
    if (const QScreen *shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size() * 9 / 10);
    return wanted;
}

bool ContextsWindow::fillStep()
{
    // A finished search changes neither the model nor the count.
    if (m_search.done())
        return false;
    std::vector<WordContext> found;
    m_search.findMore(found, FillBytes);
    m_model->append(std::move(found));
    // The label is updated even when the piece found nothing, so "so far" goes once the search
    // ends.
    showCount();
    return !m_search.done();
}

void ContextsWindow::fillAll()
{
    while (fillStep()) {
    }
}

void ContextsWindow::scheduleFill()
{
    if (m_search.done())
        return;
    // The timer's call is tied to this window, so it is dropped if the window is deleted first. A
    // fillAll run in between finishes the search, and the pending call then stops at done.
    QTimer::singleShot(0, this, [this] {
        fillStep();
        scheduleFill();
    });
}

void ContextsWindow::showCount()
{
    const qsizetype rows = m_model->rowCount();
    // Example: 1 row gives "1 context", 0 rows give "0 contexts".
    const QString count = rows == 1 ? QStringLiteral("1 context") : QString::number(rows) + QStringLiteral(" contexts");
    CountLabel->setText(m_search.done() ? count : count + QStringLiteral(" so far"));
}

void ContextsWindow::sortBy(ContextOrder order)
{
    // Finishing the search first means no later step appends unsorted rows after the sort.
    fillAll();
    m_order = order;
    // Keeps the box showing the order when sortBy is called from code rather than from the box.
    SortBox->setCurrentIndex(int(order));
    // The rows are moved out, sorted and handed back through replace, which resets the model;
    // nothing reads the model in between.
    std::vector<WordContext> contexts = std::move(m_model->contexts());
    SortContexts(contexts, m_texts, order);
    m_model->replace(std::move(contexts));
}

void ContextsWindow::Copy()
{
    fillAll();
    // Tab-separated, with the header line first.
    m_interaction.setClipboardText(m_model->shownText(false));
}

void ContextsWindow::Save()
{
    // An empty path means no destination was chosen, and nothing is written.
    const QString path = AskSaveDestination(m_interaction, QStringLiteral("Save"), SaveFilter);
    if (!path.isEmpty())
        saveTo(path);
}

void ContextsWindow::saveTo(const QString &path)
{
    fillAll();
    // The ending decides the format without regard to case: "out.CSV" is written as CSV, any other
    // name as tab-separated text. An empty failure text means the file was written.
    const QString failure = WriteFileAtomically(
        path, m_model->shownText(path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)).toUtf8());
    if (failure.isEmpty())
        m_interaction.message(QStringLiteral("Done."));
    else
        m_interaction.message(QStringLiteral("The contexts could not be saved to ") + path + QStringLiteral(".\r\r")
                                  + failure,
                              {}, UserInteraction::Icon::Warning);
}

void ContextsWindow::Back()
{
    // Closing deletes the window, as for Escape.
    close();
}
