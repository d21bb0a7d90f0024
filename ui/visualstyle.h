#pragma once

#include <QString>

// The widget style the manifest calls for: the themed "Fusion" when the
// manifest is present, the classic "Windows" when it is not. Where the user's
// settings live in a file of their own (a system-wide install, whose manifest
// they cannot remove), "UseStyleXP" off in that file also means "Windows".
QString VisualStyleName();

// Gives the application that style, as the base of ProgramStyle. Called at
// start-up before any window exists, so that every window is built with it.
void ApplyVisualStyle();
