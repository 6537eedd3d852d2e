// Where the player's data lives on a desktop build.
#pragma once
#include <filesystem>
#include <string>

namespace eng {

/// $XDG_DATA_HOME/<appName>, or ~/.local/share/<appName> when that variable is unset, empty or relative.
/// Creates the folder (a failure is left to the store, which then works in memory and says so).
/// Empty when no home folder is known. The Android runner passes its internal storage folder instead.
std::filesystem::path defaultDataDir(const std::string& appName);

}  // namespace eng
