#pragma once

#include <QImage>

// The flag pictures that come with the program, as indexed images ready for
// WriteGif: three 17 x 11 flags side by side (columns 0-16, 19-35, 38-54),
// each in a one-pixel black frame, with two transparent columns between them.

// Austria, Germany and Switzerland: the picture of the built-in German texts.
QImage BuiltInFlagPicture();

// United Kingdom, Ireland and the United States, for the English language file.
QImage EnglishFlagPicture();
