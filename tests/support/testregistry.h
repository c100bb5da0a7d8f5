#pragma once

#include <QObject>
#include <functional>

// Test classes register themselves; one main per executable runs them all.
// Run one class with `-class <Name>` (further arguments go to QTest), or
// chosen functions of several classes as `<Class>::<function>` arguments:
// then only those classes run, each with its own functions.
class TestRegistry {
public:
    static bool add(const char *name, std::function<QObject *()> factory);
    static int runAll(int argc, char **argv);
};

#define KORVANE_TEST(Class)                                                                        \
    static const bool korvane_registered_##Class =                                               \
        TestRegistry::add(#Class, [] { return static_cast<QObject *>(new Class); });
