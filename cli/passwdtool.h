#pragma once

#include "commandline.h"

#include <QString>

// Carries out a parsed command line and returns the exit status
// (exitstatus.h). Messages go to standard error as htpasswd writes them; the
// record of -n and the lists of -l and --audit go to standard output. The hash
// library is loaded from `libraryPath` when a hash is needed. A file is
// changed only when everything succeeded, and then whole.
int RunPasswdTool(const CommandLine& commandLine, const QString& libraryPath);
