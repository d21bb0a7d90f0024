#pragma once

#include <QByteArray>
#include <QImage>

// A GIF89a file holding `image`, LZW-compressed, for the project's own
// pictures (Qt reads GIF but cannot write it). `image` must be
// QImage::Format_Indexed8 with at most 256 colours; the first colour table
// entry whose alpha is 0 becomes the transparent colour. An image of another
// format or without colours gives an empty result.
QByteArray WriteGif(const QImage& image);
