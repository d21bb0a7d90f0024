/*
 * Converts file-name bytes to QString and back without loss. Decoding passes each run of valid
 * UTF-8 to QString::fromUtf8 and turns every other byte into the code unit 0xDC00 plus that byte.
 * Encoding turns those code units back into bytes, and HasEscapedBytes only looks for them. A lead
 * byte below 0x80 is always valid, so only bytes 0x80 to 0xFF are ever escaped, which is exactly
 * the range isEscapedByte accepts.
 */
#include "filenamebytes.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

bool isEscapedByte(QChar c) {
    return c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when there is none
// (overlong forms, surrogates and values past U+10FFFF are not valid).
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The bounds check comes first, so byte(1) is never read past the end. A sequence cut short at
    // the end gives 0, and each of its bytes is then escaped on its own.
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!isContinuation(byte(i)))
            return 0;
    return length;
}

} // namespace

QString DecodeFileNameBytes(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    qsizetype validStart = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(validStart, at - validStart));
        name += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at])));
        validStart = ++at;
    }
    name += QString::fromUtf8(bytes.sliced(validStart));
    return name;
}

QByteArray EncodeFileNameBytes(QStringView name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name[i]))
            continue;
        bytes += name.sliced(plainStart, i - plainStart).toUtf8();
        // Subtracting the base gives back the original byte, 0x80..0xFF.
        bytes += static_cast<char>(name[i].unicode() - kEscapeBase);
        plainStart = i + 1;
    }
    bytes += name.sliced(plainStart).toUtf8();
    return bytes;
}

bool HasEscapedBytes(QStringView name) {
    for (const QChar c : name)
        if (isEscapedByte(c))
            return true;
    return false;
}
