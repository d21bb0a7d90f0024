#include "applyfonts.h"

#include "core/language.h"
#include "core/languagefile.h"
#include "designfont.h"

#include <QMenuBar>
#include <QWidget>

namespace {

// Menu bars and menus draw with the desktop's menu font, not the language's.
bool isPartOfMenu(const QWidget* control, const QWidget* window) {
    for (const QWidget* w = control; w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar*>(w))
            return true;
    }
    return false;
}

} // namespace

QString LanguageFontFamily() {
    return GetText(QStringLiteral("FontName"), DesignFont().family());
}

void ApplyFonts(QWidget* Window) {
    if (!Window)
        return;
    const QString name = LanguageFontFamily();
    const double size = LeadingNumber(
        QStringView(GetText(QStringLiteral("FontSize"), QStringLiteral("8"))).left(2));
    // "Charset" chose the code page the file was decoded with. A Qt font has no
    // character set: it finds the glyphs of every script by itself.
    for (QWidget* control : Window->findChildren<QWidget*>()) {
        if (control->window() != Window || isPartOfMenu(control, Window))
            continue;
        QFont font = control->font();
        if (!name.isEmpty())
            font.setFamily(name);
        if (size > 0)
            font.setPointSizeF(size);
        control->setFont(font);
    }
}
