#include "gifwriter.h"

#include <QHash>

#include <bit>

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kCodeLimit = 1 << kMaxCodeBits;

void appendWord(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Packs codes least significant bit first and cuts the stream into the
// counted sub-blocks of at most 255 bytes that GIF image data is made of.
class CodeStream {
public:
    void write(int code, int bits) {
        buffer |= quint32(code) << bufferedBits;
        bufferedBits += bits;
        while (bufferedBits >= 8) {
            bytes.append(char(buffer & 0xFF));
            buffer >>= 8;
            bufferedBits -= 8;
        }
    }

    QByteArray subBlocks() {
        if (bufferedBits > 0)
            bytes.append(char(buffer & 0xFF));
        buffer = 0;
        bufferedBits = 0;
        QByteArray out;
        for (qsizetype at = 0; at < bytes.size(); at += 255) {
            const QByteArray block = bytes.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray bytes;
    quint32 buffer = 0;
    int bufferedBits = 0;
};

// Variable-width LZW as GIF decoders expect it. A reader adds one table
// entry for every code after the first that follows a clear code, one code
// later than the writer, and widens its codes as soon as its next free
// entry needs another bit. Counting the writer's entries the same way keeps
// both sides on the same width, including for the end code.
QByteArray compress(const QImage& image, int minCodeSize) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    CodeStream stream;
    QHash<quint32, int> table; // (prefix code << 8 | pixel) -> code
    int nextCode = endCode + 1;
    auto width = [&] {
        return std::min(kMaxCodeBits, int(std::bit_width(unsigned(nextCode - 1))));
    };
    auto restart = [&] {
        stream.write(clearCode, width());
        table.clear();
        nextCode = endCode + 1;
    };

    restart();
    int prefix = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int pixel = line[x];
            if (prefix < 0) {
                prefix = pixel;
                continue;
            }
            const quint32 key = quint32(prefix) << 8 | quint32(pixel);
            if (const auto found = table.constFind(key); found != table.constEnd()) {
                prefix = *found;
                continue;
            }
            stream.write(prefix, width());
            table.insert(key, nextCode++);
            if (nextCode == kCodeLimit)
                restart();
            prefix = pixel;
        }
    }
    if (prefix >= 0) {
        stream.write(prefix, width());
        ++nextCode; // the reader adds an entry for this code as well
    }
    stream.write(endCode, width());
    return stream.subBlocks();
}

bool pixelsInColourTable(const QImage& image) {
    const int colourCount = int(image.colorTable().size());
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (line[x] >= colourCount)
                return false;
    }
    return true;
}

} // namespace

QByteArray WriteGif(const QImage& image) {
    const QList<QRgb> colours = image.colorTable();
    if (image.format() != QImage::Format_Indexed8 || colours.isEmpty() || colours.size() > 256 ||
        image.width() > 0xFFFF || image.height() > 0xFFFF || !pixelsInColourTable(image))
        return {};

    // The colour table holds 2^(n + 1) entries; GIF needs at least two.
    int tableBits = 1;
    while ((1 << tableBits) < colours.size())
        ++tableBits;
    int transparent = -1;
    for (int i = 0; i < colours.size() && transparent < 0; ++i)
        if (qAlpha(colours[i]) == 0)
            transparent = i;

    QByteArray out("GIF89a");
    appendWord(out, image.width());
    appendWord(out, image.height());
    out.append(char(0x80 | 0x70 | (tableBits - 1))); // global table, 8-bit colour resolution
    out.append('\0');                                // background colour index
    out.append('\0');                                // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }

    if (transparent >= 0) {
        out.append("\x21\xF9\x04", 3); // graphic control extension
        out.append(char(0x01));        // transparent colour given
        appendWord(out, 0);            // no delay
        out.append(char(transparent));
        out.append('\0');
    }

    out.append(char(0x2C)); // image descriptor: the whole screen, not interlaced
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, image.width());
    appendWord(out, image.height());
    out.append('\0');

    const int minCodeSize = std::max(2, tableBits);
    out.append(char(minCodeSize));
    out.append(compress(image, minCodeSize));
    out.append(char(0x3B));
    return out;
}
