#pragma once

// Small file helpers the tests share.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Writes `content` to `path`, failing the calling test when it cannot.
inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The bytes of `path`, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
