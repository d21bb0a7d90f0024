#include "visualstyle.h"

#include "core/manifest.h"
#include "core/settingsfile.h"
#include "programstyle.h"

#include <QApplication>

QString VisualStyleName() {
    return FileExists(ManifestPath()) ? QStringLiteral("Fusion") : QStringLiteral("Windows");
}

void ApplyVisualStyle() {
    QApplication::setStyle(new ProgramStyle(VisualStyleName()));
}
