/*
 * Asks for a save path and, when that file exists, for leave to overwrite it; returns the path, or
 * an empty string when either is declined.
 */
#include "SaveDestination.h"

#include "base/FileHelpers.h"
#include "base/UserInteraction.h"

QString AskSaveDestination(UserInteraction &interaction, const QString &title, const QString &filter)
{
    QString path = interaction.saveFileName(title, filter);
    if (path.isEmpty())
        return {};
    if (FileExists(path)
        && !interaction.askYesNo(QStringLiteral("Are you sure you wish to overwrite ") + path + QStringLiteral(" ?")))
        return {};
    return path;
}
