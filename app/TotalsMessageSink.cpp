/*
 * Forwards table calls to its ResultTable, keeps the latest totals, and on showResults passes the
 * totals' captions to the interaction's message box.
 */
#include "TotalsMessageSink.h"

#include "UserInteraction.h"

TotalsMessageSink::TotalsMessageSink(UserInteraction &interaction)
    : m_interaction(interaction)
{
}

void TotalsMessageSink::resetTable(const std::vector<ResultColumn> &columns)
{
    m_table.reset(columns);
}

void TotalsMessageSink::appendRows(const QString &fileTag, std::vector<WordCount> &&rows)
{
    m_table.appendRows(fileTag, std::move(rows));
}

qsizetype TotalsMessageSink::rowCount() const
{
    return m_table.rowCount();
}

void TotalsMessageSink::setTotals(const RunTotals &totals)
{
    m_totals = totals;
}

QString TotalsMessageSink::TotalsText(const RunTotals &totals)
{
    // Captions are joined with CR LF.
    return TotalsCaptions(totals).join(QLatin1String("\r\n"));
}

void TotalsMessageSink::showResults()
{
    // Shown with the default caption and no icon.
    m_interaction.message(TotalsText(m_totals));
}
