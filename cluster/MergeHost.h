#pragma once

#include <QString>

// How a merge speaks: refusals and warnings about the partials, and the messages that one
// run over the whole list would have shown.
class MergeHost
{
public:
    virtual ~MergeHost() = default;
    // The partial (or, with an empty file, the set of partials) cannot be merged.
    virtual void refuse(const QString &file, const QString &reason) = 0;
    virtual void warn(const QString &text) = 0;
    virtual void reportUnreadable(const QString &path, const QString &reason) = 0;
    virtual void reportNoText(const QString &path) = 0;
    // A message of the run: an error report with its caption, or "No text was found in PDF(s)."
    virtual void message(const QString &text, const QString &caption) = 0;
    virtual bool stopRequested() const = 0;
};
