#pragma once

#include "platform/registrystore.h"

#include <QString>

// The registry behind text arguments: the root is named by a two-letter
// abbreviation ("CR", "CU", "LM", "US", "PD", "CC", "DD") and the value type
// by a word ("STRING", "MULTI", "BINARY", "DWORD"), both in any case. Every
// method answers true when the registry call that decides it succeeded; an
// unknown root, a missing key or missing rights give false.
class clsRegistry {
public:
    bool DeleteKey(const QString& sKeyRoot, const QString& KeyName);
    // Creates the key and its missing parents. A "DWORD" takes its four data
    // bytes from the text's first four bytes, padded with NUL bytes.
    bool SetValue(const QString& sKeyRoot, const QString& KeyName, const QString& ValueName,
                  const QString& ValueWert, const QString& sValueFormat);
    bool DeleteValue(const QString& sKeyRoot, const QString& KeyName, const QString& ValName);
    // True only when the root could be read and holds no such key.
    bool KeyIsMissing(const QString& sKeyRoot, const QString& KeyName);

private:
    static RegistryStore::Root GetRootKey(const QString& sKeyRoot);
    static quint32 GetValueType(const QString& sValueFormat);
};

// The program's one registry helper, created on first use and kept until the
// process ends.
clsRegistry& Registry();
