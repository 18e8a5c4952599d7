/*
 * Gives each RunHost hook its default: one converter per usable processor, and unreadable files
 * and runs without text reported as messages through the host's interaction. Page reports and text
 * counts are ignored unless a host overrides them.
 */
#include "RunHost.h"

#include "base/LocalPath.h"
#include "base/Processors.h"
#include "base/UserInteraction.h"
#include "conversion/Converter.h"
#include "run/RunTexts.h"

int RunHost::converterCount() const
{
    return UsableProcessorCount();
}

void RunHost::reportUnreadable(int, const QString &path, const ConversionFailure &failure)
{
    interaction().message(UnreadableFileMessage(DisplayedPath(path)), {}, UserInteraction::Icon::None,
                          FailureDetails(failure));
}

void RunHost::reportPages(int, const FileReport &) {}

void RunHost::textCounted(int, const Totals &) {}

void RunHost::reportNothingFound()
{
    interaction().message(QStringLiteral("No text was found in PDF(s)."));
}

void ResultsSink::keepTexts(std::unique_ptr<RunTexts>) {}
