#pragma once

#include <QString>

class QLabel;

// `text` as the word-wrapped `label` can show it in at most `lines` lines of
// its width: whole when it fits, otherwise cut at a word and ended by "…".
// Where the whole text matters, the label's tool tip carries it.
QString TextFittingLines(const QLabel* label, const QString& text, int lines);
