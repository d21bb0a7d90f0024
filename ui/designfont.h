#pragma once

#include <QFont>
#include <QString>

// The fonts the windows are laid out for: 8.25 pt of the given family
// ("Tahoma" for the windows, "MS Sans Serif" for their inner panels). The
// desktop substitutes a font it has when the family is missing.
inline QFont DesignFont(const QString& family = QStringLiteral("Tahoma")) {
    QFont font(family);
    font.setPointSizeF(8.25);
    return font;
}
