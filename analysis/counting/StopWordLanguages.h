#pragma once

#include <QString>
#include <QStringList>

// The built-in stop lists: one file a language in the data folder "stopwords", named by the
// language's ISO 639-1 code ("en.txt"). The languages known are the files present.
namespace StopWordLanguages {

// The codes of the lists present, in alphabetical order.
QStringList Known();

// The file of a language's list; whether it exists is for Known() to say.
QString ListPath(const QString &code);

} // namespace StopWordLanguages
