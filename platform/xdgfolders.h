#pragma once

#include <QString>

// The user's base folders by the XDG Base Directory rules: $XDG_CONFIG_HOME
// and $XDG_DATA_HOME when they hold an absolute path; otherwise (unset, empty
// or relative, which the rules say to ignore) ~/.config and ~/.local/share.
// A relative value would put the files under whatever folder the program
// happens to be started in.
QString UserConfigFolder();
QString UserDataFolder();
