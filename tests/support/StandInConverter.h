#pragma once

#include <QByteArray>

// A stand-in converter: a bash script that runs `body` (shell commands, with the converter's
// arguments in "$@") once per conversion, as the real converter runs once per command line.
// The analysis run keeps its converters running and hands them one command after another
// (--serve); the script answers those by running the body for each command in a subshell of
// its own process (so "$$" names the converter the run started), with the body's exit status
// and the line it printed (the first on success, the last on failure). A body ended by a
// signal ends the whole converter with that signal.
QByteArray StandInConverterScript(const QByteArray &body);
