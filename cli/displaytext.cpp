/*
 * Turns bytes into printable text one UTF-8 sequence at a time. The lead byte gives the sequence's
 * length, and a Stateless decoder checks that sequence alone. A byte that is invalid, cut off or
 * part of a control character comes out as a \xNN escape.
 */
#include "displaytext.h"

#include <QStringDecoder>

namespace {

QString escaped(unsigned char byte) {
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

} // namespace

QString DisplayText(QByteArrayView bytes) {
    QString text;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The longest run that decodes cleanly is taken whole; a byte that
        // starts no valid sequence is shown as \xNN.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        // Bytes 0x80 to 0xC1 never start a valid sequence, and none starts above 0xF4. For a
        // sequence cut off by the end, only its lead byte is escaped.
        if (byte >= 0x80 && (byte < 0xC2 || byte > 0xF4 || i + length > bytes.size())) {
            text += escaped(byte);
            ++i;
            continue;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes.sliced(i, length));
        // On a bad continuation byte only the lead byte is escaped, and the bytes after it are
        // examined again.
        if (decoder.hasError() || decoded.isEmpty()) {
            text += escaped(byte);
            ++i;
            continue;
        }
        // C0, DEL and C1 alike get every byte escaped: U+0085 becomes "\xc2\x85", a tab "\x09".
        if (decoded.at(0).category() == QChar::Other_Control) {
            for (qsizetype k = 0; k < length; ++k)
                text += escaped(static_cast<unsigned char>(bytes[i + k]));
        } else {
            text += decoded;
        }
        i += length;
    }
    return text;
}
