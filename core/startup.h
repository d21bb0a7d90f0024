#pragma once

#include <QString>

#include <functional>

// Everything start-up does before the main window is shown: the program
// folder and settings file, the settings read at start, the visual-styles
// manifest and the language. False when this process must end at once without
// a window. Nothing is written to the settings file here. The widget style the
// manifest calls for is the caller's to apply (ApplyVisualStyle).
//
// `restart` starts the program again in a new process and tells whether it
// did; it is called at most once, right after the manifest was written. When
// it fails, this process carries on.
bool PrepareStart(const QString& executablePath, const std::function<bool()>& restart);
