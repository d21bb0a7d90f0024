#pragma once

class QLineEdit;

// Overwrites the characters `box` holds, then empties it, so a typed password
// does not stay behind in freed memory.
void WipeText(QLineEdit* box);
