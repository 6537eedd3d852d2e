#include "platform/sdl/Display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace eng::sdl {

Display::~Display() { close(); }

bool Display::open(const DisplayOptions& o, std::string& error) {
  close();
  Uint32 flags = o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
#ifdef __ANDROID__
  // The whole screen, system bars hidden, landscape either way up (as the manifest asks); the main
  // camera keeps the 5:3 view and the rest of the screen stays black.
  flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
#endif
  // SDL's offscreen driver (headless runs, and window runs in the tests) has no screen: drawing goes to
  // the window's surface in software, without an OpenGL stack behind the framebuffer.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool offscreen = o.headless || (driver && std::strcmp(driver, "offscreen") == 0);
  if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  if (o.headless) {
    // Drawn into a picture of our own rather than the window's surface, which SDL clears as it makes
    // it: fresh pages of zeroes are only touched when something is drawn (a screenshot), so a run that
    // draws nothing keeps 2.4 MB less. Same format and pitch as the window's, so the same pixels.
    const int w = std::max(1, o.width), h = std::max(1, o.height);
    pixelBytes_ = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    void* p = mmap(nullptr, pixelBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    pixels_ = p == MAP_FAILED ? nullptr : p;
    if (pixels_) {
      surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_, w, h, 32, w * 4, SDL_GetWindowPixelFormat(window_));
    }
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else if (offscreen) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    Uint32 rf = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rf);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void Display::close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (pixels_) munmap(pixels_, pixelBytes_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  surface_ = nullptr;
  pixels_ = nullptr;
  window_ = nullptr;
}

Vec2 Display::outputSize() const {
  if (!renderer_) return {0, 0};
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Display::pixelScale() const {
  if (!window_) return {1, 1};
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 out = outputSize();
  if (ww <= 0 || wh <= 0 || out.x <= 0 || out.y <= 0) return {1, 1};
  return {out.x / ww, out.y / wh};
}

int Display::refreshRate() const {
  SDL_DisplayMode m{};
  int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &m) != 0 || m.refresh_rate <= 0) return 60;
  return m.refresh_rate;
}

bool Display::minimized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }

void Display::present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

bool Display::savePng(const std::string& file, std::string& error) const {
  if (!renderer_) {
    error = "no renderer";
    return false;
  }
  Vec2 size = outputSize();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  // Three bytes a pixel: a window surface has no alpha worth keeping.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> shot(
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
  if (!shot) {
    error = SDL_GetError();
    return false;
  }
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  if (IMG_SavePNG(shot.get(), file.c_str()) != 0) {
    error = std::string("cannot write ") + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace eng::sdl
