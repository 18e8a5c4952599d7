#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// How GoogleTest shows Qt's strings in failure messages: as text in quotes rather than as arrays
// of UTF-16 units or bytes. Declared in the global namespace, QString's and QByteArray's own, so
// that GoogleTest finds them wherever this header is included.
void PrintTo(const QString &s, std::ostream *os);
void PrintTo(const QByteArray &s, std::ostream *os);
