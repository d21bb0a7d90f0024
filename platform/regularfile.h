#pragma once

#include <QFile>
#include <QString>

// Opening a FIFO waits for a writer and reading a device may never end, so
// the program's own files (settings, store, language files) are opened only
// when they are regular files; anything else counts as unreadable. The check
// and the open are one step, so the entry cannot be swapped in between.
// Paths may hold escaped bytes (filenamebytes.h).

// Opens `path` for reading into `file`; false for a missing entry, a
// non-regular one or one that cannot be read.
bool OpenRegularFile(const QString& path, QFile& file);

// True for an existing regular file (a link to one counts); never blocks.
bool IsRegularFile(const QString& path);

// True when something exists at `path` (a broken link counts).
bool EntryExists(const QString& path);
