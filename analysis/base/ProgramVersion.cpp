/*
 * Builds the version and licence texts from the version number the build defines, plus fixed
 * wording.
 */
#include "base/ProgramVersion.h"

namespace ProgramVersion {

QString Number()
{
    // TALLIVORN_VERSION must be defined by the build as a string literal.
    return QStringLiteral(TALLIVORN_VERSION);
}

QString LicenceLine()
{
    return QStringLiteral("License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.");
}

QString VersionText(const QString &programName)
{
    // Each of the four lines ends in "\n", so the text can be printed as it is.
    return programName + QLatin1Char(' ') + Number() + QLatin1Char('\n') + LicenceLine() + QLatin1Char('\n')
           + QStringLiteral(
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n");
}

QString LicenceSentences()
{
    return QStringLiteral(
        "Tallivorn is free software under the GNU General Public License, version 3 or later "
        "(GPL-3.0-or-later), and comes with NO WARRANTY, to the extent permitted by law. "
        "The licence: https://gnu.org/licenses/gpl.html");
}

} // namespace ProgramVersion
