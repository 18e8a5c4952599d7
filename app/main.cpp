#include "Form1.h"
#include "Form2.h"
#include "QtUserInteraction.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
    return app.exec();
}
