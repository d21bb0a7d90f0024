#pragma once

#include <functional>

// What the main window has chosen for the hashes it makes, asked for each
// time a password is set so that the latest choice counts.
struct HashChoice {
    int method = 0;         // PwforgeMethod, DES ... YESCRYPT
    int workFactor = 0;     // as the settings ask, 0 for the method's default
    bool hidePassword = true; // stars, and the password typed twice
};
using HashChoiceSource = std::function<HashChoice()>;
