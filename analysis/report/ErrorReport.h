#pragma once

#include <QString>

// The text of the error report shown for a failure at a numbered step of the run, and its
// caption. A merge of partials shows the same report where one run would have.
QString ErrorReportText(const QString &description, int step);
inline const QString ErrorReportCaption = QStringLiteral("Application Error");
