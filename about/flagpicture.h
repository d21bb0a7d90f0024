#pragma once

#include <QPixmap>
#include <QString>

// The picture in the file at `path`, or a null pixmap when the file is not a
// regular file, is larger than any flag picture could sensibly be, or cannot
// be decoded. Oversized files are refused before their content is read.
QPixmap LoadFlagPicture(const QString& path);
