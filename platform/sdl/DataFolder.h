// Where the player's data (the preference store) lives on this platform.
#pragma once
#include <string>

namespace eng::sdl {

/// The folder for the preference store, or "" for the desktop default (eng::defaultDataDir).
/// On Android it is the app's internal storage folder that SDL_GetPrefPath gives.
std::string playerDataDir();

}  // namespace eng::sdl
