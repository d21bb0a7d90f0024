/*
 * Gathers the 16, 32 and 48 pixel resource pictures into one icon through ReadPng.
 */
#include "programicon.h"

#include "pngimage.h"

QIcon ProgramIcon() {
    QIcon icon;
    for (const char* size : {"16", "32", "48"})
        icon.addPixmap(ReadPng(QStringLiteral(":/icons/pwforge-%1.png").arg(QLatin1String(size))));
    return icon;
}
