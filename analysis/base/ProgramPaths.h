#pragma once

#include <QString>

// Where the program's parts live. In the build tree everything lies beside the program. An
// installed tree follows the usual layout: the programs in bin/, the helper programs (the
// converter, the spreadsheet helper) in libexec/tallivorn/, the data folders in
// share/tallivorn/. Both are found relative to the running program, so any prefix works.
namespace ProgramPaths {

// The folder of the running program.
QString ProgramFolder();

// A helper program by name, e.g. "pdftotext".
QString HelperProgram(const QString &name);

// A data folder by name ("Samples", "Splash", "Video", "x"), without a trailing "/". The
// environment variable TALLIVORN_DATA_DIR names another place for all of them.
QString DataFolder(const QString &name);

} // namespace ProgramPaths
