#pragma once

#include <QByteArray>
#include <QString>

// The program's side of libpwforge.so: bound by its absolute path at the first
// hash request, never found through a search path.
class HashLibrary {
public:
    enum class Status { Ok, FileMissing, EntryPointMissing };

    static QString fileName() { return QStringLiteral("libpwforge.so"); }
    static QString entryPointName() { return QStringLiteral("pwforge"); }

    explicit HashLibrary(const QString& path);
    ~HashLibrary();
    HashLibrary(const HashLibrary&) = delete;
    HashLibrary& operator=(const HashLibrary&) = delete;

    // Hashes the 8-bit `password` with the two salt indices. The copy handed
    // to the library is wiped; `hash` receives the text before its NUL.
    Status hash(const QByteArray& password, int saltIndex1, int saltIndex2, QString* hash);

    QString path() const { return path_; }

private:
    bool load();

    QString path_;
    void* handle_ = nullptr;
};
