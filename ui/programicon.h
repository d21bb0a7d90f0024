#pragma once

#include <QIcon>

// The program's own icon, as the windows show it: 16, 32 and 48 pixels, the
// sizes of title bars and task switchers. Larger pictures come from the icon
// theme (the installed hicolor icons); the window system receives every size
// a window icon holds at start-up, and a 256-pixel picture alone would cost
// the first window more than a millisecond.
QIcon ProgramIcon();
