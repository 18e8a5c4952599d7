#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The exit code returned when a program cannot be started: this base plus the start
// failure's number.
inline constexpr int StartFailureBase = -2147221504;

// Starts the program with its arguments (passed as they are, never through a shell) and
// waits for it to end while the calling thread keeps handling its events. Returns the
// program's exit code, -1 when it crashed, or StartFailureBase plus the failure's number
// when it could not be started. keepWaiting is asked a few times a second; when it answers
// false the program is killed and the wait ends.
int RunAndWait(const QString &program, const QStringList &arguments,
               const std::function<bool()> &keepWaiting = {});
