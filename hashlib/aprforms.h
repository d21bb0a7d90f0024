#pragma once

// The forms Apache makes itself, through the Apache Portable Runtime utility
// library: $apr1$ (htpasswd -m) and {SHA} (htpasswd -s).

#include <cstddef>
#include <string>

// The $apr1$ hash of `phrase`; `setting` is "$apr1$<salt>" or a whole $apr1$
// hash to check against. Empty on failure.
std::string apr1Of(const char* phrase, const char* setting);

// "$apr1$" and 8 characters from the system random source; empty if it fails.
std::string freshApr1Setting();

// "{SHA}" and the base64 SHA-1 digest of the `length` bytes at `phrase`.
std::string sha1FormOf(const char* phrase, std::size_t length);
