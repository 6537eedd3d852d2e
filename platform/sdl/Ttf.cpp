/*
 * Shares one running SDL_ttf between its users by counting holds. The first TtfHold starts the
 * library and fills the function table, later ones just point at it, and the last to go stops it.
 * Depending on GAME_TTF_LINKED, the table comes from the linked library or from one loaded at run
 * time.
 */
#include "platform/sdl/Ttf.h"

#include <mutex>
#include <type_traits>

#ifndef GAME_TTF_LINKED
#include <dlfcn.h>
#endif

namespace eng::sdl {

namespace {

// Guards the count together with starting and stopping; calls made through the table are not
// locked by it.
std::mutex g_mutex;
int g_holds = 0;
TtfApi g_api{};
#ifndef GAME_TTF_LINKED
void* g_lib = nullptr;
decltype(&::TTF_Init) g_init = nullptr;
decltype(&::TTF_Quit) g_quit = nullptr;
#endif

/// Opens and starts the library; false with `error` set when it cannot.
bool start(std::string& error) {
#ifdef GAME_TTF_LINKED
  g_api = {&::TTF_OpenFont, &::TTF_CloseFont,          &::TTF_FontLineSkip,
           &::TTF_SizeUTF8, &::TTF_RenderUTF8_Blended, &::TTF_RenderUTF8_Blended_Wrapped};
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  return true;
#else
  // The library of the headers the game was built with.
  void* lib = dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    error = std::string("SDL_ttf cannot be loaded: ") + (e ? e : "unknown error");
    return false;
  }
  bool all = true;
  auto get = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)> >(dlsym(lib, name));
    // The first missing name stays in the message; the remaining lookups do not overwrite it.
    if (!fn && all) {
      all = false;
      error = std::string("SDL_ttf lacks ") + name;
    }
  };
  get(g_init, "TTF_Init");
  get(g_quit, "TTF_Quit");
  get(g_api.OpenFont, "TTF_OpenFont");
  get(g_api.CloseFont, "TTF_CloseFont");
  get(g_api.FontLineSkip, "TTF_FontLineSkip");
  get(g_api.SizeUTF8, "TTF_SizeUTF8");
  get(g_api.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
  get(g_api.RenderUTF8_Blended_Wrapped, "TTF_RenderUTF8_Blended_Wrapped");
  // The order matters: g_init may be null unless every lookup succeeded.
  if (all && g_init() != 0) {
    all = false;
    error = std::string("SDL_ttf: ") + SDL_GetError();
  }
  if (!all) {
    dlclose(lib);
    return false;
  }
  g_lib = lib;
  return true;
#endif
}

void stop() {
#ifdef GAME_TTF_LINKED
  TTF_Quit();
#else
  g_quit();
  dlclose(g_lib);
  g_lib = nullptr;
#endif
}

}  // namespace

TtfHold::TtfHold() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // After a failed start the count stays at 0 and api_ is not set, so the destructor takes nothing
  // off and the next hold tries afresh.
  if (g_holds == 0 && !start(error_)) return;
  ++g_holds;
  api_ = &g_api;
}

TtfHold::~TtfHold() {
  if (!api_) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (--g_holds == 0) stop();
}

int TtfHold::holds() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_holds;
}

}  // namespace eng::sdl
