#pragma once

#include <cstdlib>

// A property the fuzz target asserts: when it does not hold, that is a
// finding, so the target aborts and libFuzzer keeps the input.
inline void check(bool condition) {
    if (!condition)
        std::abort();
}
