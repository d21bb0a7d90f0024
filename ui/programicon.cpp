#include "programicon.h"

#include "pngimage.h"

QIcon ProgramIcon() {
    QIcon icon;
    icon.addPixmap(ReadPng(QStringLiteral(":/icons/pwforge-32.png")));
    icon.addPixmap(ReadPng(QStringLiteral(":/icons/pwforge-256.png")));
    return icon;
}
