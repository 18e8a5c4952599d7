#pragma once

#include <QString>

// What the programs say about themselves: their version and the licence they are under,
// GPL-3.0-or-later, in the words GNU programs use.
namespace ProgramVersion {

// The project's version, e.g. "0.1.0".
QString Number();

// "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>."
QString LicenceLine();

// What --version prints: "NAME VERSION", the licence line and the two lines on freedom and
// warranty, each ending in "\n".
QString VersionText(const QString &programName);

// The sentences of the About box that name the licence and point to its text.
QString LicenceSentences();

} // namespace ProgramVersion
