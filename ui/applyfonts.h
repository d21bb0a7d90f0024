#pragma once

#include <QString>

class QWidget;

// The font family the language names ("FontName"): the design font's family
// (DesignFont) when it names none, empty for "$$" (the controls keep the
// desktop's font).
QString LanguageFontFamily();

// Gives every control of `Window` the language's font name and size; bold,
// italic and underline stay as they are, the window's own font and its menus
// are left alone.
void ApplyFonts(QWidget* Window);
