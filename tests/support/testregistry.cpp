/*
 * Collects test classes that register themselves from static initialisers, and provides the one
 * main of each test executable. main points the offscreen platform at a screen description from
 * the source tree, sets up the application, its resources and its font, and then calls runAll.
 * runAll sorts the arguments into a class filter, Class::function choices and plain QTest
 * arguments. It runs each matching class with QTest in turn, sums the failures and drops the test
 * database at the end.
 */
#include "support/testregistry.h"

#include "support/testdb.h"
#include "common/resources.h"
#include "common/uifont.h"

#include <QApplication>
#include <QMultiMap>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
struct Entry {
    const char *name;
    std::function<QObject *()> factory;
};
std::vector<Entry> &entries()
{
    // A function-local static, so registrations made from static initialisers in other files find
    // the list built, whatever order those files initialise in.
    static std::vector<Entry> list;
    return list;
}
} // namespace

bool TestRegistry::add(const char *name, std::function<QObject *()> factory)
{
    entries().push_back({name, std::move(factory)});
    return true;
}

int TestRegistry::runAll(int argc, char **argv)
{
    QStringList args;
    QString only;
    QMultiMap<QString, QString> chosen; // class, function
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // The -class pair is taken out and never reaches QTest. Every other argument goes on,
        // argv[0] included.
        if (a == QLatin1String("-class") && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        // i > 0 keeps the program path out even if it contains "::". For example,
        // "Sales::printTotals" records printTotals under Sales.
        if (const qsizetype colons = a.indexOf(QLatin1String("::")); i > 0 && colons > 0) {
            chosen.insert(a.left(colons), a.mid(colons + 2));
            continue;
        }
        args << a;
    }
    int failures = 0;
    // Classes run in registration order, and across files that order follows static
    // initialisation.
    for (const Entry &e : entries()) {
        const QString name = QLatin1String(e.name);
        if (!only.isEmpty() && only != name)
            continue;
        if (!chosen.isEmpty() && !chosen.contains(name))
            continue;
        QStringList classArgs = args;
        QStringList functions = chosen.values(name);
        // values() returns the latest insertion first, so the list is reversed.
        std::reverse(functions.begin(), functions.end()); // in the order given
        classArgs << functions;
        std::unique_ptr<QObject> test(e.factory());
        // The result of each qExec is added, so the exit status is the total number of failures
        // across classes.
        failures += QTest::qExec(test.get(), classArgs);
    }
    TestDb::shutdown();
    return failures;
}

int main(int argc, char **argv)
{
    // Offscreen, windows are laid out on a screen the size of the X display
    // the fit checks run on once more (and of a common desktop), not on the
    // plugin's small default one.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform chosen explicitly other than offscreen is left as it was.
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" KORVANE_SOURCE_DIR "/tests/support/offscreen_screen.json");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QCoreApplication::setOrganizationName(QStringLiteral("Dovrin Technologies"));
    initKorvaneResources();
    applyApplicationFont();
    return TestRegistry::runAll(argc, argv);
}
