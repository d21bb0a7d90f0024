#pragma once

// How the library takes a password from the caller's variable: it keeps a
// private copy for as long as it hashes, and the caller's variable is wiped
// and left reading "Good Bye".

#include "platform/autostring.h"

#include <cstddef>
#include <vector>

// The password bytes up to the first NUL (the variable holds 8-bit text).
// The copy is wiped when it goes away.
class PasswordBytes {
public:
    explicit PasswordBytes(const AutoString* password);
    ~PasswordBytes();
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;

    // NUL-terminated.
    const char* text() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size() - 1; }

private:
    std::vector<char> bytes_;
};

// Wipes the caller's password bytes, then lets the variable read "Good Bye"
// as 8-bit text (eight bytes handed over as four units).
void replaceWithGoodBye(AutoString* password);
