/*
 * Builds a window with three chart tabs, top words, rank and frequency, and words per file, over
 * one result table, with a file choice and a Save button below. Each chart's series and axes are
 * made once in the constructor and later only refilled, since the draw functions look them up as
 * the chart's first series and axes. setRun fills the file choice, draws the per-file bars and
 * shows all files; showFile redraws the two word charts for one file tag; Save renders the current
 * tab to SVG or PNG.
 */
#include "ChartWindow.h"

#include "base/UserInteraction.h"
#include "counting/ResultTable.h"
#include "report/FilesReport.h"
#include "results/ChartSeries.h"
#include "results/SaveDestination.h"
#include "results/TextExport.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

// The chosen filter does not pick the format: saveTo writes SVG for a name ending in .svg and PNG
// for any other.
const QString ChartWindow::SaveFilter = QStringLiteral("SVG Images (*.svg);;PNG Images (*.png);;All Files (*.*)");

namespace {

// The size a chart is saved at when it has never been shown.
constexpr QSize UnshownSize(960, 640);

// Horizontal bars with a name axis left and a value axis below, empty until drawn.
void makeBars(QChart &chart, const QString &valueTitle)
{
    // The chart takes the series and axes it is given; drawBars finds them again as its first
    // series, first vertical and first horizontal axis, so a bar chart holds nothing else.
    auto *series = new QHorizontalBarSeries;
    auto *set = new QBarSet(valueTitle);
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsPrecision(15); // counts in full, never as 1.2e+06
    chart.addSeries(series);
    auto *names = new QBarCategoryAxis;
    chart.addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    auto *values = new QValueAxis;
    values->setTitleText(valueTitle);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart.addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
    // The theme writes the labels white, for inside the bars; beyond them they take the axes' colour.
    set->setLabelColor(values->labelsColor());
}

// The bars, the first one at the top, each with its value at its end. The series and axes
// stay: replaced ones would leave their drawings in the scene until the event loop runs.
void drawBars(QChart &chart, const std::vector<ChartBar> &bars)
{
    // The names axis is the vertical one because the bars lie horizontally.
    auto *series = qobject_cast<QHorizontalBarSeries *>(chart.series().constFirst());
    QBarSet *set = series->barSets().constFirst();
    auto *names = qobject_cast<QBarCategoryAxis *>(chart.axes(Qt::Vertical).constFirst());
    auto *values = qobject_cast<QValueAxis *>(chart.axes(Qt::Horizontal).constFirst());
    // Filled from the last bar to the first: for bars A, B, C the categories run C, B, A from the
    // bottom, which puts A at the top.
    QList<qreal> lengths;
    QStringList labels;
    std::uint64_t longest = 0;
    // The axis draws its first category at the bottom.
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        lengths << double(bar->value);
        labels << bar->label;
        longest = std::max(longest, bar->value);
    }
    // All old values go, so the set holds exactly one value for each new label.
    set->remove(0, set->count());
    names->setCategories(labels);
    set->append(lengths);
    // Room beyond the longest bar for its label.
    values->setRange(0, std::max(1.0, double(longest) * 1.15));
    // Rounds the range set above to even steps: a longest bar of 200 asks for 0 to 230; no bars or
    // only zeros still give 0 to 1, never an empty range.
    values->applyNiceNumbers();
}

// The power of ten at or above the value, at least 10: a logarithmic axis ends at decades.
double decadeAbove(std::uint64_t value)
{
    // 0 and 10 give 10, 11 gives 100, 1234 gives 10000.
    double decade = 10;
    while (decade < double(value))
        decade *= 10;
    return decade;
}

void makeLogAxis(QChart &chart, QXYSeries &series, const QString &title, Qt::Alignment alignment)
{
    auto *axis = new QLogValueAxis;
    axis->setTitleText(title);
    axis->setBase(10);
    axis->setLabelFormat(QStringLiteral("%g"));
    axis->setMinorTickCount(-1);
    chart.addAxis(axis, alignment);
    series.attachAxis(axis);
}

// A line of rank against count, both axes logarithmic.
void makeRanks(QChart &chart)
{
    auto *series = new QLineSeries;
    series->setName(QStringLiteral("Words"));
    chart.addSeries(series);
    // The rank axis is added first, so drawRanks finds it as the first horizontal axis and the
    // count axis as the first vertical one.
    makeLogAxis(chart, *series, QStringLiteral("Rank"), Qt::AlignBottom);
    makeLogAxis(chart, *series, QStringLiteral("Count"), Qt::AlignLeft);
}

void drawRanks(QChart &chart, const std::vector<RankPoint> &points)
{
    auto *series = qobject_cast<QLineSeries *>(chart.series().constFirst());
    QList<QPointF> line;
    // Starting at 1, an empty table still gives both axes a positive range, 1 to 10, as a
    // logarithmic axis needs.
    std::uint64_t lastRank = 1;
    std::uint64_t largest = 1;
    for (const RankPoint &point : points) {
        line << QPointF(double(point.rank), double(point.count));
        lastRank = std::max(lastRank, point.rank);
        largest = std::max(largest, point.count);
    }
    series->replace(line);
    // 1234 ranks and a top count of 5000 give both axes the range 1 to 10000.
    chart.axes(Qt::Horizontal).constFirst()->setRange(1.0, decadeAbove(lastRank));
    chart.axes(Qt::Vertical).constFirst()->setRange(1.0, decadeAbove(largest));
}

} // namespace

ChartWindow::ChartWindow(UserInteraction &interaction, const ResultTable &table, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_interaction(interaction)
    , m_table(table)
{
    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(QStringLiteral("Chart"));
    resize(UnshownSize);

    // Made before addChart, which adds each chart view to it as a tab.
    Charts = new QTabWidget(this);
    Charts->setObjectName(QStringLiteral("Charts"));
    Charts->setAccessibleName(QStringLiteral("Charts"));
    TopWordsChart = addChart(QStringLiteral("Top words"), QStringLiteral("Top words chart"));
    RankChart = addChart(QStringLiteral("Rank and frequency"), QStringLiteral("Rank and frequency chart"));
    FilesChart = addChart(QStringLiteral("Words per file"), QStringLiteral("Words per file chart"));
    // The charts must get their series and axes before setRun or showFile draws into them.
    makeBars(*TopWordsChart->chart(), QStringLiteral("Count"));
    makeRanks(*RankChart->chart());
    makeBars(*FilesChart->chart(), QStringLiteral("Words"));

    FileLabel = new QLabel(QStringLiteral("&File:"), this);
    FileChoice = new QComboBox(this);
    FileChoice->setObjectName(QStringLiteral("FileChoice"));
    FileChoice->setAccessibleName(QStringLiteral("File"));
    FileChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FileLabel->setBuddy(FileChoice);
    // activated comes only from the user; the item's data is the file tag, empty for all files.
    connect(FileChoice, &QComboBox::activated, this,
            [this](int index) { showFile(FileChoice->itemData(index).toString()); });
    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setAccessibleDescription(QStringLiteral("Saves the chart shown as SVG or PNG"));
    connect(SaveButton, &QPushButton::clicked, this, &ChartWindow::Save);

    auto *controls = new QHBoxLayout;
    controls->addWidget(FileLabel);
    controls->addWidget(FileChoice);
    controls->addStretch();
    controls->addWidget(SaveButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Charts);
    layout->addLayout(controls);
    // Keyboard order: tabs, then file choice, then Save.
    setTabOrder(Charts, FileChoice);
    setTabOrder(FileChoice, SaveButton);

    // Escape closes the window from any widget in it.
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(Qt::Key_Escape);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

QChartView *ChartWindow::addChart(const QString &tab, const QString &accessibleName)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    // The view takes the chart; the name goes on view and viewport alike so both are announced.
    auto *view = new QChartView(chart);
    view->setAccessibleName(accessibleName);
    view->viewport()->setAccessibleName(accessibleName);
    // Nothing in a chart answers the keyboard: Tab goes from the tabs to the controls below.
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setFocusPolicy(Qt::NoFocus);
    view->setRenderHint(QPainter::Antialiasing);
    Charts->addTab(view, tab);
    return view;
}

void ChartWindow::setRun(const FilesReport &report)
{
    // Rebuilt on each run: the first item, with empty data, stands for all files, then one item
    // for each file tag with the tag as data.
    const QStringList files = ChartFiles(m_table);
    FileChoice->clear();
    FileChoice->addItem(QStringLiteral("All files"), QString());
    for (const QString &file : files)
        FileChoice->addItem(file, file);
    // With the combined layout there is nothing to choose, so label and choice are hidden.
    FileLabel->setVisible(m_table.isPerFile());
    FileChoice->setVisible(m_table.isPerFile());
    // An empty tag selects all files and draws both word charts over all rows.
    showFile({});

    drawBars(*FilesChart->chart(), WordsPerFile(report));
    FilesChart->chart()->setTitle(QStringLiteral("Words per file"));
}

void ChartWindow::showFile(const QString &fileTag)
{
    // Keeps the choice in step when showFile is called from code; a tag not listed leaves the
    // choice as it is but is still drawn.
    const int index = FileChoice->findData(fileTag);
    if (index >= 0)
        FileChoice->setCurrentIndex(index);
    const std::vector<ChartWord> words = ChartWords(m_table, fileTag);
    // " in " and the tag go after each title; all files add nothing.
    const QString in = fileTag.isEmpty() ? QString() : QStringLiteral(" in ") + fileTag;
    drawBars(*TopWordsChart->chart(), TopWords(words, TopCount));
    TopWordsChart->chart()->setTitle(QStringLiteral("The most frequent words") + in);
    drawRanks(*RankChart->chart(), RankFrequencyPoints(words));
    RankChart->chart()->setTitle(QStringLiteral("Rank and frequency") + in);
}

void ChartWindow::Save()
{
    // An empty path saves nothing.
    const QString path = AskSaveDestination(m_interaction, QStringLiteral("Save"), SaveFilter);
    if (!path.isEmpty())
        saveTo(path);
}

void ChartWindow::saveTo(const QString &path)
{
    // Every tab was made by addChart, so the current widget is always a chart view.
    auto *view = qobject_cast<QChartView *>(Charts->currentWidget());
    QChart *chart = view->chart();
    // A shown chart is saved as it is drawn; one never shown at a size of its own.
    if (!view->isVisible())
        chart->resize(UnshownSize);
    // The chart lays out its labels and bars in posted events: bring them up to date first.
    QCoreApplication::sendPostedEvents();
    // Read after the posted events, so it matches the layout just applied; the source is the chart
    // in scene coordinates, the target the same size at the origin of the output.
    const QRectF source = chart->geometry();
    const QRectF target(QPointF(0, 0), source.size());
    // toSize rounds to whole pixels for the SVG size and the image.
    const QSize size = source.size().toSize();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The suffix is compared without case, so .SVG is SVG too.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(chart->title());
        // The painter ends with this block, before the bytes are written out, so the SVG in the
        // buffer is complete.
        QPainter painter(&svg);
        view->scene()->render(&painter, target, source);
    } else {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new image holds no defined pixels; the white fill gives the PNG an opaque background
        // under the chart.
        image.fill(Qt::white);
        {
            // This painter ends at the closing brace, before the image is encoded.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            view->scene()->render(&painter, target, source);
        }
        image.save(&buffer, "PNG");
    }
    // The whole file is made in memory first and written in one step; an empty answer means it was
    // written, any other is the reason shown.
    const QString failure = WriteFileAtomically(path, bytes);
    if (failure.isEmpty())
        m_interaction.message(QStringLiteral("Done."));
    else
        m_interaction.message(QStringLiteral("The chart could not be saved to ") + path + QStringLiteral(".\r\r")
                                  + failure,
                              {}, UserInteraction::Icon::Warning);
}
