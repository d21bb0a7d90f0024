#include "visualstyle.h"

#include "core/manifest.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "programstyle.h"

#include <QApplication>

QString VisualStyleName() {
    // In a system-wide install the manifest is the administrator's and no user
    // can remove it: there a user's own "styles off" counts as its absence.
    const bool turnedOffByUser = SettingsArePerUser() && !Settings.UseStyleXP;
    return FileExists(ManifestPath()) && !turnedOffByUser ? QStringLiteral("Fusion")
                                                          : QStringLiteral("Windows");
}

void ApplyVisualStyle() {
    QApplication::setStyle(new ProgramStyle(VisualStyleName()));
}
