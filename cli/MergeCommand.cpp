/*
 * Implements --merge: each output builds a PartialMerge over the shards' partials with this object
 * as its host. The host sends refusals, warnings and per-file lines to stderr with the
 * tallivorn-count prefix, and takes its stop flag from the count command's signal flag.
 */
#include "MergeCommand.h"

#include "cli/CountCommand.h"
#include "cli/MessageLines.h"

#include <QSaveFile>

MergeCommand::MergeCommand(QStringList partials, std::FILE *out, std::FILE *err)
    : m_partials(std::move(partials))
    , m_out(out)
    , m_err(err)
{
}

void MergeCommand::configure(PartialMerge &merge) const
{
    bool ok = false;
    const qulonglong budget = qEnvironmentVariable(BudgetVariable).toULongLong(&ok);
    // A missing, unparsable or zero value leaves the merge's default budget in place.
    if (ok && budget > 0)
        merge.setMemoryBudget(std::size_t(budget));
}

int MergeCommand::printTable(bool tsv)
{
    PartialMerge merge(m_partials, *this);
    configure(merge);
    merge.setFilter(m_filter);
    merge.setOptionalColumns(m_columns);
    return merge.printTable(m_out, tsv);
}

int MergeCommand::printSummary(bool tsv)
{
    // The summary gets no memory budget, filter or columns.
    PartialMerge merge(m_partials, *this);
    return merge.printSummary(m_out, tsv);
}

int MergeCommand::writePartial(const QString &path)
{
    // Written beside OUT under another name and renamed when complete, so that OUT never
    // holds half a partial.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        refuse(path, QLatin1String("cannot write the partial: ") + out.errorString());
        return PartialMerge::Refused;
    }
    PartialMerge merge(m_partials, *this);
    configure(merge);
    const int status = merge.writePartial(out, path);
    if (status != 0) {
        // A failed merge discards the temporary file, so an existing OUT is left untouched.
        out.cancelWriting();
        return status;
    }
    // commit() does the rename; a failure there is reported like a failed open, with status
    // Refused.
    if (!out.commit()) {
        refuse(path, QLatin1String("cannot write the partial: ") + out.errorString());
        return PartialMerge::Refused;
    }
    return 0;
}

void MergeCommand::refuse(const QString &file, const QString &reason)
{
    // An empty file name gives the bare reason after the prefix.
    WriteLine(m_err,
              QLatin1String("tallivorn-count: ") + (file.isEmpty() ? QString() : file + QLatin1String(": ")) + reason);
}

void MergeCommand::warn(const QString &text)
{
    WriteLine(m_err, QLatin1String("tallivorn-count: ") + text);
}

void MergeCommand::reportUnreadable(const QString &path, const QString &reason)
{
    WriteLine(m_err, UnreadableLine(path, reason));
}

void MergeCommand::reportNoText(const QString &path)
{
    WriteLine(m_err, NoTextLine(path));
}

void MergeCommand::message(const QString &text, const QString &caption)
{
    WriteLine(m_err, MessageText(text, caption));
}

bool MergeCommand::stopRequested() const
{
    return StopWasRequested();
}
