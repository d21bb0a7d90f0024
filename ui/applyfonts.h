#pragma once

class QWidget;

// Gives every control of `Window` the language's font name and size; bold,
// italic and underline stay as they are, the window's own font and its menus
// are left alone.
void ApplyFonts(QWidget* Window);
