#pragma once

#include <QByteArray>
#include <QString>

// The visual-styles manifest next to the executable. Its presence at start-up
// gives the themed controls; the program writes it once and restarts so that
// the new process starts with it.

// AppPath + executable base name + ".exe.manifest".
QString ManifestPath();

// The manifest's exact bytes for the executable named `baseName`, ending in CR LF.
QByteArray ManifestContent(const QString& baseName);

// Writes the manifest when it is missing. True only when this call wrote it
// and it is now in place, which is when the program must start again; false
// when it was already there or could not be written (a restart then would
// repeat at every start). Never writes into a folder installed for all users
// (InstalledForAllUsers): there the manifest is the package's.
bool WriteManifest();

// Deletes the manifest, read-only or not; in a folder installed for all users
// it stays. True when no manifest remains; a missing manifest is no error.
bool RemoveManifest();
