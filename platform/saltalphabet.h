#pragma once

// The 64 salt characters in the order both the program and the hash library
// index them. This order is ours; it is not the order crypt encodes its output in.
inline constexpr char kSaltAlphabet[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789./";
inline constexpr int kSaltAlphabetSize = sizeof(kSaltAlphabet) - 1;
static_assert(kSaltAlphabetSize == 64);
