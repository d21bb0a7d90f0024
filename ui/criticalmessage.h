#pragma once

#include <QString>

class QWidget;

// A message box with the critical icon and an OK button, waiting for the
// user. Its texts are shown as they stand, never as markup: they come from
// language files, and a message box would otherwise show pictures and follow
// links that a language file put there.
void ShowCriticalMessage(QWidget* parent, const QString& title, const QString& text);
