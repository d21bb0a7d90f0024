#pragma once

#include <QString>

class QWidget;

// Whether the text a control shows fits the room its design gives it,
// measured with the font the control has now (the language's FontName and
// FontSize, or the family the font system substitutes) and the current
// widget style. Returns what is too large ("needs 162 x 13 px, has 148 x 16
// px"), or an empty string when the text fits or the control shows none.
// Labels, buttons, check and radio boxes and group box titles are measured;
// a word-wrapped label must hold its text in its height.
QString TextFitProblem(const QWidget* control);

// The text a control shows: its caption with a mnemonic "&" removed ("&&"
// shows one "&"). Empty for controls without a caption.
QString ShownText(const QWidget* control);
