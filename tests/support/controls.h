#pragma once

#include <QObject>
#include <QString>
#include <QTest>

#include <stdexcept>

// Thrown when a control a test needs is missing, after the failure has been
// recorded: the test function ends there instead of going on with a null pointer.
struct MissingControl : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The child of `parent` of type T named `name`. A missing control fails the
// running test, in release builds as in debug builds.
template <typename T>
T* FindControl(const QObject* parent, const QString& name, const char* file = __builtin_FILE(),
               int line = __builtin_LINE()) {
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found) {
        const QByteArray message = "no control named " + name.toUtf8();
        QTest::qFail(message.constData(), file, line);
        throw MissingControl(message.toStdString());
    }
    return found;
}
