#include "results/Form2.h"

#include "report/TableText.h"
#include "results/ContextsLauncher.h"
#include "results/FilesWindow.h"
#include "results/FittingCaption.h"
#include "results/LinkLabel.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"
#include "run/RunTexts.h"
#include "widgets/Twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

// What a run fills into the results window: the table's rows (through the word filter), the
// totals, the Files link and the filter's note, and the texts the contexts are read from.

void Form2::resetTable(const std::vector<ResultColumn> &columns)
{
    ensureLoaded();
    if (m_saving)
        return;
    m_model->resetTable(columns);
    m_contexts->release();
    m_wordFilter.clearLeftOut();
    Label6->hide();
    // The run's columns, and the optional ones chosen after them.
    const std::vector<ResultColumn> &shown = m_table.columns();
    for (std::size_t c = 0; c < shown.size(); ++c)
        ListView1->horizontalHeader()->resizeSection(int(c), PixelsFromTwips(shown[c].widthTwips));
}

void Form2::keepTexts(std::unique_ptr<RunTexts> texts)
{
    m_contexts->keepTexts(std::move(texts));
}

void Form2::setWordFilter(const WordFilter &filter)
{
    m_wordFilter = filter;
}

void Form2::appendRows(const QString &fileTag, std::vector<WordCount> &&rows)
{
    // "Per million" divides by the words of the documents, those left out included.
    std::uint64_t words = 0;
    for (const WordCount &row : rows)
        words += row.count;
    if (!m_wordFilter.filtersNothing())
        std::erase_if(rows, [this](const WordCount &row) { return !m_wordFilter.admit(row.word, row.count); });
    m_contexts->textRowsStart(m_model->rowCount());
    m_model->appendRows(fileTag, std::move(rows), words);
}

qsizetype Form2::rowCount() const
{
    // A run whose words the filter all left out still shows its totals.
    return m_table.rowCount() + qsizetype(m_wordFilter.leftOut().words);
}

void Form2::setCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->adjustSize();
}

void Form2::setTotals(const Totals &totals)
{
    ensureLoaded();
    const QStringList captions = TotalsCaptions(totals);
    QLabel *const labels[] = {Label1, Label2, Label3, Label4};
    for (int i = 0; i < 4 && i < captions.size(); ++i)
        setCaption(labels[i], captions[i]);
    const QString note = FilterNote(m_wordFilter.leftOut());
    const LeftOutWords &leftOut = m_wordFilter.leftOut();
    const QString shorter = QStringLiteral("Filter on: %1 %2 left out")
                                .arg(leftOut.words)
                                .arg(leftOut.words == 1 ? QLatin1String("word") : QLatin1String("words"));
    m_filterCaption->setCaptions({note.toHtmlEscaped(), shorter, QStringLiteral("Filter on")}, note);
    Label6->setAccessibleDescription(note);
    Label6->setVisible(!m_wordFilter.filtersNothing());
    placeLabel5();
}

QString Form2::FilesCaption(const FilesTotal &total)
{
    QString caption = QStringLiteral("Files: %1, pages: %2").arg(total.files).arg(total.pages);
    if (total.pagesWithoutText > 0)
        caption += QStringLiteral("; %1 %2 without text")
                       .arg(total.pagesWithoutText)
                       .arg(total.pagesWithoutText == 1 ? QLatin1String("page") : QLatin1String("pages"));
    return caption;
}

void Form2::setFilesReport(const FilesReport &report)
{
    ensureLoaded();
    m_filesReport = report;
    const FilesTotal total = report.total();
    const QString caption = FilesCaption(total);
    QStringList links = FilesCaptions(total);
    Label5->setLink(links.value(0), QStringLiteral("files"));
    for (QString &link : links)
        link = LinkLabel::LinkHtml(link, QStringLiteral("files"));
    m_filesCaption->setCaptions(links, caption);
    Label5->setAccessibleName(caption);
    Label5->setVisible(!report.isEmpty());
    placeLabel5();
    if (m_filesWindow)
        m_filesWindow->setReport(m_filesReport);
}

QStringList Form2::FilesCaptions(const FilesTotal &total)
{
    // Pages without text keep their warning sign in every form.
    const QString sign = total.pagesWithoutText > 0
                             ? QStringLiteral("<img src=\":/icons/warning.svg\" width=\"16\" height=\"16\">&nbsp;")
                             : QString();
    QStringList captions{sign + FilesCaption(total).toHtmlEscaped()};
    if (total.pagesWithoutText > 0)
        captions << sign + QStringLiteral("Files: %1, pages: %2").arg(total.files).arg(total.pages);
    captions << sign + QStringLiteral("Files: %1").arg(total.files);
    return captions;
}

QString Form2::FilterNote(const LeftOutWords &leftOut)
{
    return QStringLiteral("Filter on: %1 distinct %2, %3 %4 left out")
        .arg(leftOut.words)
        .arg(leftOut.words == 1 ? QLatin1String("word") : QLatin1String("words"))
        .arg(leftOut.occurrences)
        .arg(leftOut.occurrences == 1 ? QLatin1String("occurrence") : QLatin1String("occurrences"));
}

// Right of the totals (which grow with their numbers), from the top of the first row of
// labels down to the frame's bottom edge, as wide as the frame leaves. A long caption wraps,
// and where its lines would not fit, a shorter one stands in, the whole in its tooltip. The
// filter's note, when shown, takes what Label5's lines leave below them.
void Form2::placeLabel5()
{
    const int left = std::max({Label1->geometry().right(), Label2->geometry().right(), Label3->geometry().right(),
                               Label4->geometry().right()})
                     + PixelsFromTwips(120);
    const int top = PixelsFromTwips(300);
    const int width = std::max(Frame1->width() - left - PixelsFromTwips(120), PixelsFromTwips(600));
    const int height = PixelsFromTwips(ResultsLayout::FrameHeight - 300 - 45);
    const bool noteShown = !Label6->isHidden();
    int filesHeight = 0;
    if (!Label5->isHidden()) {
        const int noteRoom = noteShown ? m_filterCaption->leastHeight(width) : 0;
        filesHeight = std::min(m_filesCaption->fit(width, height - noteRoom), height);
    }
    if (noteShown) {
        const int noteHeight = m_filterCaption->fit(width, height - filesHeight);
        Label6->setGeometry(left, top + filesHeight, width, std::min(noteHeight, height - filesHeight));
    }
    Label5->setGeometry(left, top, width, noteShown ? filesHeight : height);
}
