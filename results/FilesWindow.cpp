/*
 * A tool window that shows FilesModel in a read-only table that selects whole rows. Header clicks
 * go to sortByColumn, which tracks the column and direction itself and asks the model to sort.
 * Copy and Save both take the model's shownTable, so what they write follows the current sort and
 * includes the header and the total row. Save picks CSV or tab-separated text by the file name,
 * writes through WriteFileAtomically and reports the outcome through UserInteraction. setReport
 * fills the table, clears the sort state and fits the columns to their contents.
 */
#include "FilesWindow.h"

#include "base/UserInteraction.h"
#include "report/FilesReportText.h"
#include "results/FilesModel.h"
#include "results/SaveDestination.h"
#include "results/TextExport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

const QString FilesWindow::SaveFilter = QStringLiteral("CSV Files (*.csv);;Text Files (*.txt);;All Files (*.*)");

FilesWindow::FilesWindow(UserInteraction &interaction, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_interaction(interaction)
{
    setObjectName(QStringLiteral("FilesWindow"));
    setWindowTitle(QStringLiteral("Files"));
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    setFont(font);

    m_model = new FilesModel(this);
    FilesTable = new QTableView(this);
    FilesTable->setObjectName(QStringLiteral("FilesTable"));
    FilesTable->setAccessibleName(QStringLiteral("Files"));
    FilesTable->setModel(m_model);
    FilesTable->verticalHeader()->hide();
    FilesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FilesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FilesTable->setWordWrap(false);
    // Each row is the font's height plus 6 pixels.
    FilesTable->verticalHeader()->setDefaultSectionSize(FilesTable->fontMetrics().height() + 6);
    FilesTable->setSortingEnabled(false); // sorted by our own header clicks, so the list order comes first
    QHeaderView *header = FilesTable->horizontalHeader();
    header->setSectionsClickable(true);
    // The sort indicator stays hidden until the first header click.
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    connect(header, &QHeaderView::sectionClicked, this, &FilesWindow::sortByColumn);

    CopyButton = new QPushButton(QStringLiteral("Copy"), this);
    CopyButton->setObjectName(QStringLiteral("CopyButton"));
    CopyButton->setAccessibleDescription(QStringLiteral("Copies the table, tab-separated, with its header"));
    connect(CopyButton, &QPushButton::clicked, this, &FilesWindow::Copy);
    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setAccessibleDescription(QStringLiteral("Saves the table as CSV or tab-separated text"));
    connect(SaveButton, &QPushButton::clicked, this, &FilesWindow::Save);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CopyButton);
    buttons->addWidget(SaveButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FilesTable);
    layout->addLayout(buttons);
    // Tab moves from the table to Copy and then to Save.
    setTabOrder(FilesTable, CopyButton);
    setTabOrder(CopyButton, SaveButton);

    auto *closeAction = new QAction(this);
    closeAction->setShortcut(Qt::Key_Escape);
    // Escape closes this window only while it is the active window.
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

QSize FilesWindow::sizeHint() const
{
    const QHeaderView *header = FilesTable->horizontalHeader();
    const int frame = 2 * FilesTable->frameWidth();
    const QMargins margins = layout()->contentsMargins();
    // Width takes the header's length, which is all column widths together, plus the frame, a
    // vertical scrollbar and the layout margins; height adds up the same way, with the button row
    // included.
    const int width = header->length() + frame + FilesTable->verticalScrollBar()->sizeHint().width() + margins.left()
                      + margins.right();
    const int height = header->height() + FilesTable->verticalHeader()->length() + frame
                       + FilesTable->horizontalScrollBar()->sizeHint().height() + layout()->spacing()
                       + CopyButton->sizeHint().height() + margins.top() + margins.bottom();
    // At least 480 x 200, then at most nine tenths of the screen's available area. Example: a
    // table wanting 1500 pixels gets 1500 on a 1920-wide screen and 1152 on a 1280-wide one.
    QSize wanted(std::max(width, 480), std::max(height, 200));
    if (const QScreen *shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size() * 9 / 10);
    return wanted;
}

void FilesWindow::setReport(const FilesReport &report)
{
    // With no sorted column, the next click on any column sorts ascending.
    m_sortColumn = -1;
    FilesTable->horizontalHeader()->setSortIndicatorShown(false);
    m_model->setReport(report);
    FilesTable->resizeColumnsToContents();
}

// A click sorts by the column, a second click on it the other way round.
void FilesWindow::sortByColumn(int column)
{
    // Example: a first click on column 2 sorts ascending, a second click on it descending, a third
    // ascending again; a click on another column sorts ascending.
    m_descending = column == m_sortColumn && !m_descending;
    m_sortColumn = column;
    const Qt::SortOrder order = m_descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    QHeaderView *header = FilesTable->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    m_model->sort(column, order);
}

void FilesWindow::Copy()
{
    // Rows end with CR LF.
    m_interaction.setClipboardText(TabSeparatedText(m_model->shownTable(), u"\r\n"));
}

void FilesWindow::Save()
{
    const QString path = AskSaveDestination(m_interaction, QStringLiteral("Save"), SaveFilter);
    // An empty path means no destination was chosen, and nothing is written.
    if (!path.isEmpty())
        saveTo(path);
}

void FilesWindow::saveTo(const QString &path)
{
    const std::vector<QStringList> table = m_model->shownTable();
    // ".csv" matches in any case, such as ".CSV"; every other name gets tab-separated text.
    const QString text = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? CommaSeparatedText(table)
                                                                                   : TabSeparatedText(table, u"\r\n");
    // The text is written as UTF-8; an empty failure string means success, and otherwise its text
    // is added to the warning.
    const QString failure = WriteFileAtomically(path, text.toUtf8());
    if (failure.isEmpty())
        m_interaction.message(QStringLiteral("Done."));
    else
        m_interaction.message(QStringLiteral("The report could not be saved to ") + path + QStringLiteral(".\r\r")
                                  + failure,
                              {}, UserInteraction::Icon::Warning);
}
