#include "languagefile.h"

#include "platform/regularfile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Language files are a few kilobytes; anything past this is not read, so a
// huge file cannot exhaust memory.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

bool isCommentStart(QChar c) {
    return c == QLatin1Char(';') || c == QLatin1Char('#') || c == QLatin1Char('*') ||
           c == QLatin1Char('\'');
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The Windows code page of a font character set number; the western code page
// for 0 and for numbers that name none.
const char* codePageOfCharset(int charset) {
    switch (charset) {
    case 128:
        return "Shift_JIS";
    case 129:
        return "EUC-KR";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    default:
        return "windows-1252";
    }
}

// The "Charset" value of an undecoded file. Keys are ASCII, so reading the
// bytes as Latin-1 finds it whatever the code page is.
int charsetOf(QByteArrayView bytes) {
    int charset = 0;
    ForEachLanguageEntry(QString::fromLatin1(bytes), [&](const QString& key, const QString& value) {
        if (key != QLatin1String("charset"))
            return true;
        charset = static_cast<int>(LeadingNumber(QStringView(value).left(4)));
        return false;
    });
    return charset;
}

} // namespace

double LeadingNumber(QStringView Text) {
    qsizetype end = 0;
    while (end < Text.size() && isAsciiDigit(Text[end]))
        ++end;
    if (end == 0)
        return 0;
    if (end < Text.size() && Text[end] == QLatin1Char('.')) {
        ++end;
        while (end < Text.size() && isAsciiDigit(Text[end]))
            ++end;
    }
    return Text.first(end).toDouble();
}

void ForEachLanguageEntry(QStringView Text, const LanguageEntrySink& Take) {
    qsizetype start = 0;
    while (start < Text.size()) {
        qsizetype end = start;
        while (end < Text.size() && Text[end] != QLatin1Char('\n') &&
               Text[end] != QLatin1Char('\r'))
            ++end;
        QStringView line = Text.sliced(start, end - start);
        start = end + 1;
        if (end + 1 < Text.size() && Text[end] == QLatin1Char('\r') &&
            Text[end + 1] == QLatin1Char('\n'))
            ++start;

        while (!line.isEmpty() && line.front() == QLatin1Char(' '))
            line = line.sliced(1);
        if (line.isEmpty() || isCommentStart(line.front()))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (!Take(line.first(equals).toString().toLower(), line.sliced(equals + 1).toString()))
            return;
    }
}

QString DecodeLanguageBytes(QByteArrayView Bytes) {
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        Bytes = Bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(Bytes);
    if (!utf8.hasError())
        return text;

    QStringDecoder legacy(codePageOfCharset(charsetOf(Bytes)), QStringConverter::Flag::Stateless);
    if (!legacy.isValid())
        return QString::fromLatin1(Bytes);
    return legacy.decode(Bytes);
}

bool ReadLanguageBytes(const QString& Path, QByteArray* Bytes) {
    Bytes->clear();
    // Only a regular file: opening a pipe or a device could wait for ever.
    QFile file;
    if (!OpenRegularFile(Path, file))
        return false;
    *Bytes = file.read(kMaxFileBytes);
    const bool complete = file.error() == QFileDevice::NoError && file.atEnd();
    if (!complete) {
        // Keep whole lines only: a line cut short would be read as another value.
        const qsizetype lastLineEnd = qMax(Bytes->lastIndexOf('\n'), Bytes->lastIndexOf('\r'));
        Bytes->truncate(lastLineEnd < 0 ? 0 : lastLineEnd + 1);
    }
    return complete;
}
