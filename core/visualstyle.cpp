/*
 * Chooses the widget style from whether the manifest file exists: Fusion when it does, Windows
 * when it does not. It then installs that style for the whole application.
 */
#include "visualstyle.h"

#include "manifest.h"
#include "programstyle.h"
#include "settingsfile.h"

#include <QApplication>

QString VisualStyleName() {
    return FileExists(ManifestPath()) ? QStringLiteral("Fusion") : QStringLiteral("Windows");
}

void ApplyVisualStyle() {
    QApplication::setStyle(new ProgramStyle(VisualStyleName()));
}
