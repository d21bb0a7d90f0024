#pragma once

#include <QString>

// The browser's toolbar button and "Extras" menu entry that start the program:
// one key below "Software\Microsoft\Internet Explorer\Extensions\", named by
// a GUID that the settings file keeps under "IEIntGUID" while it is active.

// A new GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
QString CreateGUID();

// Removes the entry under both roots, then writes it anew under `Location`
// ("CU" or "LM") when `Active`, keeping its GUID. A stored GUID that is not
// well formed is never used as a key name; the entry then gets a new one.
void UpdateBrowserIntegration(bool Active, const QString& Location, bool ShowButton, bool ShowMenu);
