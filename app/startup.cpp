/*
 * Starts the program. qMain sets the scaling attributes, which only count before the application
 * object exists, then creates that object, loads resources and the font and hands over to
 * runProgram. runProgram names the application, connects to the database, shows the launcher and
 * runs the event loop.
 */
#include "app/startup.h"

#include "app/database.h"
#include "app/mainwindow.h"
#include "common/resources.h"
#include "common/uifont.h"

#include <QApplication>

int runProgram(const std::function<void(MainWindow &)> &whileRunning)
{
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QCoreApplication::setOrganizationName(QStringLiteral("Dovrin Technologies"));

    // Without a connection no window is created and the event loop never starts.
    if (!Database::connect())
        return -1;

    MainWindow launcher;
    launcher.show();
    // An empty function is skipped; a given one sees the launcher after show().
    if (whileRunning)
        whileRunning(launcher);
    return QApplication::exec();
}

int qMain(int argc, char **argv)
{
    // Qt 6 always scales for high DPI; these attributes are kept for older toolkits.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QT_WARNING_POP

    QApplication app(argc, argv);
    initKorvaneResources();
    applyApplicationFont();
    return runProgram();
}
