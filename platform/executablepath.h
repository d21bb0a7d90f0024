#pragma once

#include <QString>

#include <optional>

// The running executable's absolute path, from the process itself
// (/proc/self/exe), never from argv[0] or the current folder. Nothing when it
// cannot be known; the caller must not guess a folder then.
//
// Qt cannot name a file whose folder is not valid UTF-8 (it turns such bytes
// into U+FFFD). For such a folder the path goes through a descriptor of the
// folder that stays open for the life of the process
// ("/proc/self/fd/<n>/pwforge"): every file beside the executable is then
// reached under its real name, whatever the folder's bytes are.
std::optional<QString> RunningExecutablePath();
