#pragma once

#include <functional>

class frmMain;

// Shows the main window and runs the program until it ends: by the window,
// by a signal from outside (SIGTERM, SIGINT, SIGHUP: the window closes as
// the user would close it, so its settings are saved) or by the end of the
// desktop session. `shown` runs once the window is on screen. A hash still
// computing never holds up the end. Returns the program's exit status.
int RunMainWindow(const std::function<void(frmMain&)>& shown = {});
