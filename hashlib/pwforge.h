#pragma once

// The one entry point of libpwforge.so.
//
// `password` points at the caller's string variable holding the password as
// NUL-terminated 8-bit text. The result is a new string of 13 two-byte units
// whose first 14 bytes are the 13-character DES crypt hash and a NUL (the rest
// is zero); it is an empty string if crypt fails. Afterwards the caller's
// variable holds "Good Bye" (4 units read as 8-bit text) and the old password
// bytes have been wiped. Salt indices outside 0 ... 63 select the defaults.

#include "platform/autostring.h"

#include <cstdint>

extern "C" {
using PwforgeEntryPoint = AutoString (*)(AutoString* password, std::int32_t saltIndex1,
                                         std::int32_t saltIndex2);

__attribute__((visibility("default"))) AutoString
pwforge(AutoString* password, std::int32_t saltIndex1, std::int32_t saltIndex2);
}
