#pragma once

#include <QString>

// The browser's toolbar button and "Extras" menu entry that start the program:
// one key below "Software\Microsoft\Internet Explorer\Extensions\", named by
// a GUID that the settings file keeps under "IEIntGUID" while it is active.

// A new GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
QString CreateGUID();

enum class BrowserEntry {
    Done,               // written as asked, or removed
    NeedsAdministrator, // the entry for all users, and this user is not root
    NotWritten,         // any other failure; standard error says why
};

// Removes the entry under both roots, then writes it anew under `Location`
// ("CU" or "LM") when `Active`, keeping its GUID. A stored GUID that is not
// well formed is never used as a key name; the entry then gets a new one.
// A write that fails stops the update and takes back what it wrote, so that
// no half entry stays; the GUID stays on record only while something of the
// entry may still be there to remove.
BrowserEntry UpdateBrowserIntegration(bool Active, const QString& Location, bool ShowButton,
                                      bool ShowMenu);
