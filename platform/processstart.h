#pragma once

#include <QString>

// Starts the executable at `absolutePath` as a new process of its own, with no
// arguments, that lives on after this one ends. Only an absolute path is run,
// never a search of PATH. False when the process could not be started.
bool StartExecutable(const QString& absolutePath);
