// Which shared libraries this test process has in memory, for tests of what the game opens and closes.
#pragma once
#include <fstream>
#include <string>

namespace test {

#ifdef GAME_KEEPS_LIBRARIES_LOADED
// The sanitizer build's test programs make dlclose() a no-op (tests/sanitizers/KeepLibrariesLoaded.cpp).
inline constexpr bool kLibrariesUnload = false;
#else
inline constexpr bool kLibrariesUnload = true;
#endif

/// Whether a library whose file name holds `name` ("libSDL2_ttf") is mapped into this process.
inline bool libraryMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace test
