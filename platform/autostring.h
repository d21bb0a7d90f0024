#pragma once

// Length-prefixed strings that cross between the program and the hash library.
//
// One malloc block: a 32-bit byte length, the data (two-byte units) and a
// two-byte NUL. An AutoString points at the data, just past the length; a null
// pointer is the empty string. Both sides use the same allocator, so either
// may free what the other allocated. No Qt here: the hash library uses it too.

#include <cstdint>

using AutoString = char16_t*;

// A string of `units` two-byte units, copied from `text` or zero-filled when
// `text` is null. Null when the block cannot be allocated.
AutoString AutoStringAllocLen(const char16_t* text, std::uint32_t units);

// A string holding `byteLength` raw bytes (8-bit text), zero-filled when `bytes` is null.
AutoString AutoStringAllocBytes(const char* bytes, std::uint32_t byteLength);

// Replaces *target by a copy of the NUL-terminated `text` and frees the old
// string. On allocation failure *target is left as it was and false is returned.
bool AutoStringReAlloc(AutoString* target, const char16_t* text);

void AutoStringFree(AutoString s);

std::uint32_t AutoStringByteLength(const char16_t* s);
