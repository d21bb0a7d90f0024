/*
 * Builds the program icon from its 32- and 256-pixel resource images.
 */
#include "programicon.h"

QIcon ProgramIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/pwforge-32.png"));
    icon.addFile(QStringLiteral(":/icons/pwforge-256.png"));
    return icon;
}
