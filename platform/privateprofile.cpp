#include "privateprofile.h"

#include "filelock.h"
#include "filenamebytes.h"
#include "regularfile.h"
#include "textlines.h"
#include "wholefile.h"

#include <QFile>
#include <QtDebug>

#include <optional>
#include <vector>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimmedBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toByteArray();
}

const QByteArray kUtf8Mark = "\xEF\xBB\xBF";

// A file saved as UTF-16 (a Windows export) would become a file of two
// encodings once a UTF-8 line went into it: it is neither read nor written.
bool isUtf16(QByteArrayView start) {
    return start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
}

bool storedNameIs(QByteArrayView stored, const QString& wanted) {
    return SameName(QString::fromUtf8(stored), wanted);
}

// A section header's name, or nothing when the line is not a header.
std::optional<QByteArray> sectionName(QByteArrayView line) {
    const QByteArray text = trimmedBlanks(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    return trimmedBlanks(QByteArrayView(text).sliced(1, (close < 0 ? text.size() : close) - 1));
}

bool hasKey(QByteArrayView line, const QString& key) {
    const qsizetype equals = line.indexOf('=');
    return equals >= 0 && storedNameIs(trimmedBlanks(line.first(equals)), key);
}

QByteArray valueOf(QByteArrayView line) {
    QByteArray value = trimmedBlanks(line.sliced(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

// Cuts to at most `maxBytes` without splitting a UTF-8 sequence.
QString decodeCut(QByteArray bytes, qsizetype maxBytes) {
    if (bytes.size() > maxBytes) {
        qsizetype cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    return DecodeFileNameBytes(bytes);
}

std::optional<QByteArray> findValue(const QString& file, const QString& section,
                                    const QString& key) {
    QFile in;
    if (!OpenRegularFile(file, in))
        return std::nullopt;
    bool inSection = false;
    for (bool first = true; !in.atEnd(); first = false) {
        QByteArray raw = in.readLine();
        if (first && isUtf16(raw))
            return std::nullopt;
        if (first && raw.startsWith(kUtf8Mark))
            raw.remove(0, kUtf8Mark.size());
        const QByteArrayView line = WithoutLineEndOrTrailingCr(raw);
        if (const auto name = sectionName(line)) {
            if (inSection)
                return std::nullopt; // only the first section of the name counts
            inSection = storedNameIs(*name, section);
        } else if (inSection && hasKey(line, key)) {
            return valueOf(line);
        }
    }
    return std::nullopt;
}

struct Line {
    QByteArray text;
    QByteArray end; // "\r\n", "\n" or nothing for a last line without one
};

// The file's lines; a UTF-8 byte-order mark goes to `mark`, so that the first
// line is read as any other and the mark is written back.
std::optional<std::vector<Line>> readLines(const QString& file, QByteArray* mark) {
    std::vector<Line> lines;
    if (!EntryExists(file))
        return lines;
    QFile in;
    if (!OpenRegularFile(file, in))
        return std::nullopt;
    for (bool first = true; !in.atEnd(); first = false) {
        QByteArray raw = in.readLine();
        if (first && isUtf16(raw))
            return std::nullopt;
        if (first && raw.startsWith(kUtf8Mark)) {
            *mark = kUtf8Mark;
            raw.remove(0, kUtf8Mark.size());
        }
        const QByteArrayView text = WithoutLineEndOrTrailingCr(raw);
        lines.push_back({text.toByteArray(), raw.sliced(text.size())});
    }
    if (in.error() != QFileDevice::NoError)
        return std::nullopt;
    return lines;
}

// The file's own line end: CR LF or LF, whichever its first ended line uses.
QByteArray lineEndOf(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (line.end.endsWith('\n'))
            return line.end;
    return "\n";
}

// A last line without a line feed (perhaps ending in a lone CR) must be ended
// before anything is added after it, or the new line would run into it.
// A lone CR ending the last line is its line end and gives way to the
// file's. Where the text before it ends in CR too, that CR would then be read
// as part of the new line end and leave the value: the lone CR stays, LF
// follows it.
void endLastLine(std::vector<Line>& lines, const QByteArray& lineEnd) {
    if (lines.empty() || lines.back().end.endsWith('\n'))
        return;
    Line& last = lines.back();
    last.end = last.text.endsWith('\r') ? QByteArrayLiteral("\r\n") : lineEnd;
}

void putValue(std::vector<Line>& lines, const QString& section, const QString& key,
              const QByteArray& entry, const QByteArray& lineEnd) {
    std::optional<std::size_t> header;
    std::size_t sectionEnd = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text);
        if (!name)
            continue;
        if (header) {
            sectionEnd = i;
            break;
        }
        if (storedNameIs(*name, section))
            header = i;
    }

    if (header) {
        std::size_t insertAt = *header + 1;
        for (std::size_t i = *header + 1; i < sectionEnd; ++i) {
            if (hasKey(lines[i].text, key)) {
                lines[i].text = entry;
                return;
            }
            if (!trimmedBlanks(lines[i].text).isEmpty())
                insertAt = i + 1;
        }
        if (insertAt == lines.size())
            endLastLine(lines, lineEnd);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), {entry, lineEnd});
        return;
    }

    endLastLine(lines, lineEnd);
    lines.push_back({'[' + section.toUtf8() + ']', lineEnd});
    lines.push_back({entry, lineEnd});
}

} // namespace

namespace PrivateProfile {

QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& fallback, int bufferSize) {
    const qsizetype maxBytes = qMax(bufferSize - 1, 0);
    const std::optional<QByteArray> value = findValue(file, section, key);
    return decodeCut(value ? *value : fallback.toUtf8(), maxBytes);
}

bool writeString(const QString& file, const QString& section, const QString& key,
                 const QString& value) {
    if (!IsSingleLine(section) || !IsSingleLine(key) || !IsSingleLine(value) ||
        section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) ||
        key.trimmed().isEmpty())
        return false;

    const FileUpdateLock lock(file);
    if (!lock.isLocked())
        return false;
    QByteArray content;
    std::optional<std::vector<Line>> lines = readLines(file, &content);
    if (!lines) {
        qWarning("Cannot write %s: it is not a regular file that can be read, or it is UTF-16",
                 qUtf8Printable(file));
        return false;
    }
    // A value may be a file name that is not valid UTF-8; its bytes are kept.
    putValue(*lines, section, key, key.toUtf8() + '=' + EncodeFileNameBytes(value),
             lineEndOf(*lines));

    for (const Line& line : *lines)
        content += line.text + line.end;
    return WriteWholeFile(file, content);
}

} // namespace PrivateProfile
