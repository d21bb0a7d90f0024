// Any pasted text as an .htpasswd line: parsing never crashes, and what it
// accepts is one user without control characters and one printable ASCII
// hash without blanks or ":", both found in the text.
#include "core/htpasswdline.h"
#include "fuzzcheck.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HtpasswdLine line = ParseHtpasswdLine(text);
    switch (line.kind) {
    case HtpasswdLine::Kind::Empty:
        check(text.trimmed().isEmpty());
        check(line.user.isEmpty() && line.hash.isEmpty());
        break;
    case HtpasswdLine::Kind::Malformed:
        check(line.user.isEmpty() && line.hash.isEmpty());
        break;
    case HtpasswdLine::Kind::Hash:
        check(!line.hash.isEmpty());
        for (const char c : line.hash)
            check(c > ' ' && c < 0x7F && c != ':');
        for (const QChar c : line.user)
            check(c != QLatin1Char(':') && c.category() != QChar::Other_Control);
        check(text.contains(QString::fromLatin1(line.hash)));
        check(line.user.isEmpty()
                  ? !text.contains(QLatin1Char(':'))
                  : text.contains(line.user + QLatin1Char(':') + QString::fromLatin1(line.hash)));
        HasKnownHashPrefix(line.hash);
        check(!line.readDifferently() || !line.user.isEmpty());
        break;
    }
    return 0;
}
