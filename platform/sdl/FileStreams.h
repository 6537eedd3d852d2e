// Files read through SDL's streams: on Android a relative path is an asset inside the APK (after
// the app's internal storage), on the desktop it is a file like any other. The asset store, the
// scene loader, the script player and the CA bundle all read through here, so the desktop runs the
// code path the phone does.
#pragma once
#include <string>

namespace eng::sdl {

/// eng::FileReader over SDL_RWFromFile: with `bytes` it reads the whole file into it, without it
/// only says whether the file opens. False when the file is missing or cannot be read.
bool readStream(const std::string& file, std::string* bytes);

/// readStream() into a string, for callers that always want the bytes.
bool readStreamFile(const std::string& file, std::string& bytes);

}  // namespace eng::sdl
