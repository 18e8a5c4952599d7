/*
 * Turns the converter's outcome into a ConversionFailure and words it for people. ConverterFailure
 * classifies the exit code from the process wait, taking a system reason from the converter's last
 * stderr line for the codes where one follows. FailureDetails gives a full sentence for a details
 * pane and FailureReason a short phrase, both reading the same reason and why. For
 * ConverterFailed, the why holds the exit code as text.
 */
#include "ConversionFailure.h"

#include "converter/ExitStatus.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The converter ends the lines of some failures with ": " and the system's reason.
QString SystemReason(const QByteArray &messages)
{
    // Only the last nonblank line counts: "cannot open a.pdf: No such file or directory" gives "No
    // such file or directory". A line without ": " is given whole, and empty messages give "".
    const QString line = QString::fromLocal8Bit(messages).trimmed().section(QLatin1Char('\n'), -1);
    const qsizetype colon = line.lastIndexOf(QLatin1String(": "));
    return colon < 0 ? line : line.mid(colon + 2);
}

// "text: why", or the text alone when there is no why.
QString WithWhy(const char *text, const QString &why)
{
    return why.isEmpty() ? QLatin1String(text) : QLatin1String(text) + QLatin1String(": ") + why;
}

} // namespace

ConversionFailure ConverterFailure(int exitCode, const QByteArray &messages, const QString &converter,
                                   const QString &startFailure)
{
    using Reason = ConversionFailure::Reason;
    // A negative code other than -1 is read as a start failure, which wait() reports as
    // StartFailureBase plus the error number.
    if (exitCode < 0 && exitCode != -1) {
        // exec gives the same answer as this test in all the usual cases (missing, not
        // executable, a folder on the way that cannot be entered); Qt's text covers the rest.
        QString why = startFailure;
        // When the converter is not executable for this process, errno's text replaces Qt's.
        if (access(QFile::encodeName(converter).constData(), X_OK) != 0)
            why = QString::fromLocal8Bit(std::strerror(errno));
        return {Reason::ConverterNotStarted, converter + QLatin1String(": ") + why};
    }
    switch (exitCode) {
    case -1:
        return {Reason::ConverterCrashed, {}};
    // Codes that report a file error carry the system reason taken from the messages; the others
    // need no why.
    case ConverterExit::CannotWrite:
        return {Reason::CannotWrite, SystemReason(messages)};
    case ConverterExit::CannotOpen:
        return {Reason::CannotOpen, SystemReason(messages)};
    case ConverterExit::NotPdf:
        return {Reason::NotPdf, {}};
    case ConverterExit::Damaged:
        return {Reason::Damaged, {}};
    case ConverterExit::PasswordNeeded:
        return {Reason::PasswordNeeded, {}};
    case ConverterExit::WrongPassword:
        return {Reason::WrongPassword, {}};
    // Any code not named above keeps its number as text for the two wordings.
    default:
        return {Reason::ConverterFailed, QString::number(exitCode)};
    }
}

QString FailureDetails(const ConversionFailure &failure)
{
    using Reason = ConversionFailure::Reason;
    switch (failure.reason) {
    case Reason::ConverterNotStarted:
        return WithWhy("The converter could not be started", failure.why) + QLatin1Char('.');
    case Reason::CannotOpen:
        return WithWhy("The file could not be opened", failure.why) + QLatin1Char('.');
    case Reason::NotPdf:
        return QLatin1String("The file is not a PDF file.");
    case Reason::Damaged:
        return QLatin1String("The PDF file is damaged.");
    case Reason::PasswordNeeded:
        return QLatin1String("The PDF file is protected by a password, and none was given.");
    case Reason::WrongPassword:
        return QLatin1String("The password given for the PDF file is wrong.");
    case Reason::CannotWrite:
        return WithWhy("Its text could not be written", failure.why) + QLatin1Char('.');
    case Reason::ConverterCrashed:
        return QLatin1String("The converter stopped unexpectedly.");
    case Reason::ConverterFailed:
        break;
    }
    // Reached only for ConverterFailed; every other reason returns inside the switch.
    return QLatin1String("The converter failed with exit status ") + failure.why + QLatin1Char('.');
}

QString FailureReason(const ConversionFailure &failure)
{
    using Reason = ConversionFailure::Reason;
    switch (failure.reason) {
    case Reason::ConverterNotStarted:
        return QLatin1String("cannot start the converter ") + failure.why;
    case Reason::CannotOpen:
        // Here the why alone stands for the reason, since it is already the system's own phrase.
        return failure.why.isEmpty() ? QStringLiteral("cannot open") : failure.why;
    case Reason::NotPdf:
        return QLatin1String("not a PDF file");
    case Reason::Damaged:
        return QLatin1String("damaged PDF file");
    case Reason::PasswordNeeded:
        return QLatin1String("protected by a password");
    case Reason::WrongPassword:
        return QLatin1String("wrong password");
    case Reason::CannotWrite:
        return WithWhy("cannot write its text", failure.why);
    case Reason::ConverterCrashed:
        return QLatin1String("the converter crashed");
    case Reason::ConverterFailed:
        break;
    }
    return QLatin1String("the converter failed with exit status ") + failure.why;
}
