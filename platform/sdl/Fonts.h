// Where the game's fonts are found, for everything that writes for a grown-up (the gate, texts).
#pragma once
#include <string>
#include <vector>

namespace eng::sdl {

/// The files a font `name` ("DejaVuSans.ttf") is looked for in, in order: "fonts/<name>" under each
/// asset folder (how a packaged build brings it; an empty folder is SDL's own base, the APK's assets
/// on Android), then Debian's fonts-dejavu-core.
std::vector<std::string> fontFiles(const std::vector<std::string>& assetRoots, const std::string& name);

/// The first of fontFiles() that can be read, or "". Whether it is a font shows when it is first
/// opened: the text library is not loaded to find out.
std::string firstFont(const std::vector<std::string>& assetRoots, const std::string& name);

}  // namespace eng::sdl
