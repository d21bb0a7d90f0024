#pragma once

// What a hash's own text says about the work of checking it: read from its
// parameters (bcrypt's cost, SHA-crypt's rounds, yescrypt's N, r and t),
// without running it.

#include "hashlib/methodtable.h"

#include <string_view>

struct HashWork {
    // In the method's own unit, proportional to its CPU time: bcrypt 2^cost,
    // SHA-crypt rounds, yescrypt N * r times the passes t asks for. 0 for the
    // fast methods.
    double units = 0;
    double bytes = 0;   // memory it needs; 0 when small
    int workFactor = 0; // as the settings file counts it; 0 when none
};

// `form` is the hash's form, `hash` its whole text; a text that does not
// parse gives no work (the library calls it malformed).
HashWork WorkOfHash(const HashForm& form, std::string_view hash);

// The work of a new hash of `method` at the (clamped) `workFactor`.
HashWork WorkOfNewHash(int method, int workFactor);
