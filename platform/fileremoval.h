#pragma once

#include <QString>

// Deletes the file at `path` even when it is read-only: it is made writable
// for its owner first. Folders are left alone; a symbolic link is removed
// itself, never its target. False when something is still at `path`.
bool RemoveFileForced(const QString& path);
