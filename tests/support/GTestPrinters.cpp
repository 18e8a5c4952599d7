/*
 * Prints QString and QByteArray for GoogleTest as quoted text, without escaping.
 */
#include "GTestPrinters.h"

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

void PrintTo(const QByteArray &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
