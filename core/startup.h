#pragma once

#include <QString>

// Everything start-up does before the main window is shown: the program
// folder and settings file, the settings read at start, visual styles and the
// language. False when this process must end at once without a window.
// Nothing is written to the settings file here.
bool PrepareStart(const QString& executablePath);
