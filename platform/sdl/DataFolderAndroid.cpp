// Android: the app's internal storage, which SDL knows; it survives updates and goes with an uninstall.
#ifdef __ANDROID__
#include <SDL.h>

#include "platform/sdl/DataFolder.h"

namespace eng::sdl {

std::string playerDataDir() {
  char* p = SDL_GetPrefPath("Tobbelwick", "quillamere");
  if (!p) return "";
  std::string dir = p;
  SDL_free(p);
  return dir;
}

}  // namespace eng::sdl
#endif
