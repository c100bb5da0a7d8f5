#pragma once

#include <functional>

class MainWindow;

// The program's main function: application object, connection, launcher,
// event loop. Returns -1 when the database cannot be reached.
int qMain(int argc, char **argv);

// Everything after the application object exists. `whileRunning`, when given,
// is called with the shown launcher just before the event loop starts.
int runProgram(const std::function<void(MainWindow &)> &whileRunning = {});
