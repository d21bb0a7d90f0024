#pragma once

// Small file helpers the tests share.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <stdexcept>

// Thrown once a fixture could not be written and the failure is recorded, so
// that the calling test goes no further: a QVERIFY in this helper would only
// leave the helper, and the caller would go on without its fixture. (QtTest
// 6.4 then ends the run, as it does for a missing control.)
struct FixtureNotWritten : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes `content` to `path`; when it cannot, fails the calling test at the
// caller's line and ends it.
inline void writeFile(const QString& path, const QByteArray& content,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    QFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && out.flush())
        return;
    const QByteArray message =
        "cannot write the fixture " + QFile::encodeName(path) + ": " + out.errorString().toUtf8();
    QTest::qFail(message.constData(), file, line);
    throw FixtureNotWritten(message.toStdString());
}

// The bytes of `path`, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
