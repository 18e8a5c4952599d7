#include "app/Form1.h"
#include "app/ProgramArguments.h"
#include "app/QtUserInteraction.h"
#include "base/LocalPath.h"
#include "base/ProgramVersion.h"
#include "results/Form2.h"
#include "run/RunTexts.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {

// The arguments as the system gave them: a file name that is no UTF-8 keeps its bytes.
QStringList argumentsAfterName(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << PathFromLocalBytes(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // The help and the version are answered before any window system is asked for.
    const ProgramArguments early = ParseProgramArguments(argumentsAfterName(argc, argv), QDir::currentPath());
    if (early.action == ProgramArguments::Action::ShowHelp) {
        std::fputs(qPrintable(ProgramUsage()), stdout);
        return 0;
    }
    if (early.action == ProgramArguments::Action::ShowVersion) {
        std::fputs(ProgramVersion::VersionText(QStringLiteral("tallivorn")).toUtf8().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style ...) out of argc and argv by now.
    const ProgramArguments arguments = ParseProgramArguments(argumentsAfterName(argc, argv), QDir::currentPath());
    if (arguments.action == ProgramArguments::Action::Refuse) {
        std::fprintf(stderr, "tallivorn: %s\n\n%s", qPrintable(arguments.error), qPrintable(ProgramUsage()));
        return 2;
    }
    // A run that crashed left its texts behind.
    RemoveLeftOverRunFolders();
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.orvandel.Tallivorn"));
    QtUserInteraction interaction;
    // The results window outlives the main window, whose runs fill it.
    Form2 results(interaction);
    Form1 form(interaction, results);
    results.setMainWindow(&form);
    QObject::connect(&form, &Form1::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&results, &Form2::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    // The files and folders given are listed once the window shows, after the splash, so a
    // long folder walk runs in a window the user can see and close.
    if (!arguments.paths.isEmpty())
        QTimer::singleShot(0, &form, [&form, paths = arguments.paths] { form.AddDroppedFiles(paths); });
    return app.exec();
}
