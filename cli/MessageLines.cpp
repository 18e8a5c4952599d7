#include "MessageLines.h"

#include "base/LocalPath.h"
#include "conversion/ConversionFailure.h"

namespace {

// Message texts break lines with CR, CR LF or LF; a terminal wants LF.
QString withUnixLineEnds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QString UnreadableLine(const QString &path, const QString &reason)
{
    return QLatin1String("tallivorn-count: ") + path + QLatin1String(": ") + reason;
}

QString UnreadableReason(const ConversionFailure &failure)
{
    QString reason = FailureReason(failure);
    if (failure.reason == ConversionFailure::Reason::PasswordNeeded)
        reason += QLatin1String("; give it with --password");
    return reason;
}

QString NoTextLine(const QString &path)
{
    return QLatin1String("tallivorn-count: ") + path
           + QLatin1String(": warning: no text in this PDF (scanned pages without a text layer?)");
}

QString MessageText(const QString &text, const QString &caption, const QString &details)
{
    QString line = withUnixLineEnds(text);
    if (!caption.isEmpty())
        line = caption + QLatin1String(": ") + line;
    if (!details.isEmpty())
        line += QLatin1Char('\n') + withUnixLineEnds(details);
    return line;
}

void WriteLine(std::FILE *stream, const QString &line)
{
    // A file named in the line keeps its own bytes, so the name can be used as it is.
    std::fputs(LocalBytesFromPath(line).constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
