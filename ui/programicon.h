#pragma once

#include <QIcon>

// The program's own icon, as the windows show it.
QIcon ProgramIcon();
