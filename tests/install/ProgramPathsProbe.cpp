// Prints where the program finds its parts, one a line: run from an installed tree's bin/
// folder, it shows the installed layout as the programs see it.
#include "base/ProgramPaths.h"
#include "conversion/Converter.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(ConverterPath()));
    for (const char *folder : {"Samples", "Splash", "Video"})
        std::printf("%s\n", qPrintable(ProgramPaths::DataFolder(QLatin1String(folder))));
    return 0;
}
