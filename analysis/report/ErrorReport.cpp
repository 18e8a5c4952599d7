/*
 * Builds the error report's text: the description, a line naming the failing place with the step
 * number, and a request to send a screenshot to support.
 */
#include "ErrorReport.h"

namespace {

const QString SupportAddress = QStringLiteral("support@orvandel.example");

} // namespace

QString ErrorReportText(const QString &description, int step)
{
    return description + QLatin1String("\r\n") + QLatin1String("in Quorlane11/7/2013.Form1.Start ")
           + QLatin1String("at line ") + QString::number(step) + QLatin1String("\r\r")
           + QLatin1String("Please email screenshot of this message to ") + SupportAddress;
}
