#pragma once

#include <QString>

class QWidget;

// Gives `control` a tool tip that comes from a language file: it is text and
// shows on one line. Qt takes a tip that looks like markup for markup, so
// only such a tip is escaped. A screen reader reads the description, which is
// always plain text.
void SetPlainToolTip(QWidget* control, const QString& tip);
