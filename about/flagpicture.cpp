#include "flagpicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Flags are a few dozen pixels wide; these limits leave plenty of room and
// keep a damaged or hostile file from tying up memory or time.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
constexpr int kMaxSide = 1024;
constexpr int kAllocationLimitMegabytes = 16;

// Moves `at` past a chain of counted sub-blocks and its empty terminator;
// false when the data ends first.
bool skipSubBlocks(const QByteArray& gif, qsizetype& at) {
    while (at < gif.size()) {
        const int length = uchar(gif[at++]);
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

qsizetype colourTableBytes(uchar packedFields) {
    return (packedFields & 0x80) ? 3 * (qsizetype(2) << (packedFields & 0x07)) : 0;
}

// Qt's GIF reader shows whatever part of a cut-off file it got; a flag that
// is cut off counts as unreadable. True when every block up to the end of
// the first image's data is there.
bool gifImageIsComplete(const QByteArray& gif) {
    constexpr qsizetype kHeaderBytes = 13;
    if (gif.size() < kHeaderBytes)
        return false;
    qsizetype at = kHeaderBytes + colourTableBytes(uchar(gif[10]));
    while (at < gif.size()) {
        const uchar block = uchar(gif[at]);
        if (block == 0x21) { // extension: introducer, label, sub-blocks
            at += 2;
            if (!skipSubBlocks(gif, at))
                return false;
        } else if (block == 0x2C) { // image descriptor, colour table, LZW code size, data
            constexpr qsizetype kDescriptorBytes = 10;
            if (at + kDescriptorBytes > gif.size())
                return false;
            at += kDescriptorBytes + colourTableBytes(uchar(gif[at + 9])) + 1;
            return skipSubBlocks(gif, at);
        } else {
            return false; // the trailer or anything else before the first image
        }
    }
    return false;
}

} // namespace

QPixmap LoadFlagPicture(const QString& path) {
    const QFileInfo info(path);
    // Only regular files: a FIFO or a device would block or never end.
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.read(kMaxFileBytes + 1);
    if (content.size() > kMaxFileBytes)
        return {};

    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    if (reader.format() == "gif" && !gifImageIsComplete(content))
        return {};
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        return {};
    const QImage picture = reader.read();
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
}
