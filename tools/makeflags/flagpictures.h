#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The flag pictures that come with the program, as indexed images ready for
// WriteGif: three 17 x 11 flags side by side (columns 0-16, 19-35, 38-54),
// each in a one-pixel black frame, with two transparent columns between them.

// Austria, Germany and Switzerland: the picture of the built-in German texts.
QImage BuiltInFlagPicture();

// One picture of a shipped language file: its file name in the language
// folder and the picture itself.
struct LanguageFlagPicture {
    QString fileName;
    QImage picture;
};

// The pictures of every shipped language file, English first. A language
// spoken mainly in one country shows that country's flag three times.
QList<LanguageFlagPicture> LanguageFlagPictures();
