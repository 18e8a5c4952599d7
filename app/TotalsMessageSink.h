#pragma once

#include "ResultTable.h"
#include "RunHost.h"

class UserInteraction;

// Keeps a run's table and totals and shows the four totals in a message box, where the
// results window will show them with the table.
class TotalsMessageSink : public ResultsSink
{
public:
    explicit TotalsMessageSink(UserInteraction &interaction);

    void resetTable(const std::vector<ResultColumn> &columns) override;
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows) override;
    qsizetype rowCount() const override;
    void setTotals(const RunTotals &totals) override;
    void showResults() override;

    const ResultTable &table() const { return m_table; }
    const RunTotals &totals() const { return m_totals; }

    // The message: the four captions, one a line.
    static QString TotalsText(const RunTotals &totals);

private:
    UserInteraction &m_interaction;
    ResultTable m_table;
    RunTotals m_totals;
};
