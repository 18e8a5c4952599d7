#pragma once

#include <QString>

class UserInteraction;

// Asks for the file to save to and, when it exists, whether to overwrite it. The path, or an
// empty string when either question was declined.
QString AskSaveDestination(UserInteraction &interaction, const QString &title, const QString &filter);
