#pragma once

// The registry, kept by the program itself: one text file per root in the
// registry export format ("REGEDIT4", then "[HKEY_CURRENT_USER\Key]" lines
// each followed by its values: "Name"="text", @="default", "Name"=dword:...,
// "Name"=hex:... and "Name"=hex(type):...). Files are UTF-8.
//
// Every call answers with a Windows error code, so the code above it reads as
// it would against the Windows registry. Key and value names are compared
// without regard to case and keep the case they were created with.
//
// A store file is replaced atomically and never by one that holds less: lines
// the store does not understand are carried over byte for byte, and a store
// file that cannot be read (not a regular file, UTF-16) is left alone and the
// call fails. Each change holds the file's lock from reading to replacing.

#include <QByteArray>
#include <QString>

namespace RegistryStore {

// The predefined keys, with the handle values Windows gives them.
enum class Root : quint32 {
    None = 0,
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    PerformanceData = 0x80000004,
    CurrentConfig = 0x80000005,
    DynData = 0x80000006,
};

inline constexpr long kSuccess = 0;
inline constexpr long kNotFound = 2;
inline constexpr long kAccessDenied = 5;
inline constexpr long kInvalidHandle = 6;
inline constexpr long kInvalidParameter = 87;
inline constexpr long kBadPathname = 161;

inline constexpr quint32 kTypeNone = 0;
inline constexpr quint32 kTypeString = 1;
inline constexpr quint32 kTypeBinary = 3;
inline constexpr quint32 kTypeDword = 4;
inline constexpr quint32 kTypeMultiString = 7;

struct Value {
    quint32 type = kTypeNone;
    QByteArray data;
};

// The file that holds `root`: in the folder $PWFORGE_REGISTRY when that is
// set; otherwise the current user's root lives in the user's data folder
// (UserDataFolder) and every other root in /var/lib/pwforge/registry. Empty
// for Root::None.
QString storeFile(Root root);

// `subKey` is a path below the root such as "Software\Vendor\Program"; the
// empty path is the root itself.

// Finds the key, or creates it together with any missing parents.
long createKey(Root root, const QString& subKey);
// kSuccess when the key exists.
long openKey(Root root, const QString& subKey);
// The key must exist; an empty `name` is the key's default value.
long setValue(Root root, const QString& subKey, const QString& name, const Value& value);
long queryValue(Root root, const QString& subKey, const QString& name, Value* value);
long deleteValue(Root root, const QString& subKey, const QString& name);
// Fails with kAccessDenied while the key still has subkeys.
long deleteKey(Root root, const QString& subKey);

} // namespace RegistryStore
