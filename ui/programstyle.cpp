/*
 * Wraps the base style: the password-character hint answers with an asterisk, and the two
 * toolbar-extension icons are built from Qt's common-style resource pictures through ReadPng.
 * Every other hint and icon comes from the base style.
 */
#include "programstyle.h"

#include "pngimage.h"

#include <QGuiApplication>
#include <QStyleOption>

namespace {

// Qt's own pictures, the same files and sizes its common style uses.
QIcon iconFromFiles(const QString& baseName, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(
            ReadPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                        .arg(baseName)
                        .arg(size)));
    return icon;
}

} // namespace

ProgramStyle::ProgramStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    // The character code 42 is returned, the same one the style sheet in ShowStarsIn names.
    if (hint == SH_LineEdit_PasswordCharacter)
        return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ShowStarsIn(QWidget* box) {
    // The dynamic_cast gives null for any other style, so only boxes outside ProgramStyle pay for
    // a style sheet.
    if (!dynamic_cast<const ProgramStyle*>(box->style()))
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    // Qt's own rule for the direction: the option's, else the application's.
    const bool rightToLeft =
        option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
        // Right-to-left layouts get the mirrored horizontal chevron.
        return iconFromFiles(rightToLeft ? QStringLiteral("toolbar-ext-h-rtl")
                                         : QStringLiteral("toolbar-ext-h"),
                             {8, 16, 32});
    case SP_ToolBarVerticalExtensionButton:
        return iconFromFiles(QStringLiteral("toolbar-ext-v"), {5, 10, 20});
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}
