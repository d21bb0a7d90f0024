#pragma once

#include <QPixmap>
#include <QString>

// Reads a PNG picture; a null pixmap when it cannot be read. Unlike QPixmap's
// own loading, this never loads Qt's image-format plugins (and the libraries
// behind them), which Qt otherwise does on its first picture to ask whether
// any of them wants to read a PNG: a few milliseconds of start-up.
QPixmap ReadPng(const QString& path);
