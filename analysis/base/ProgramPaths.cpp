#include "ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// An installed program finds its shared data folder beside its bin/ folder. Looking for the
// layout rather than for each file matters: /usr/bin/pdftotext is another program.
bool IsInstalledTree()
{
    static const bool installed =
        QFileInfo(ProgramPaths::ProgramFolder() + QLatin1String("/" TALLIVORN_DATA_FROM_BIN)).isDir();
    return installed;
}

} // namespace

QString ProgramPaths::ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ProgramPaths::HelperProgram(const QString &name)
{
    if (IsInstalledTree())
        return QDir::cleanPath(ProgramFolder() + QLatin1String("/" TALLIVORN_LIBEXEC_FROM_BIN "/") + name);
    return ProgramFolder() + QLatin1Char('/') + name;
}

QString ProgramPaths::DataFolder(const QString &name)
{
    const QString fromEnvironment = qEnvironmentVariable("TALLIVORN_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment + QLatin1Char('/') + name;
    if (IsInstalledTree())
        return QDir::cleanPath(ProgramFolder() + QLatin1String("/" TALLIVORN_DATA_FROM_BIN "/") + name);
    return ProgramFolder() + QLatin1Char('/') + name;
}
