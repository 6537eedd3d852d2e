// The game's window and its renderer; headless, a hidden window of the offscreen driver drawn in software.
#pragma once
#include <string>

#include "platform/core/Math.h"

#include <cstddef>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng::sdl {

struct DisplayOptions {
  int width = 1000;
  int height = 600;
  bool headless = false;
  bool resizable = true;
  /// Present at the display's refresh rate.
  bool vsync = true;
  std::string title = "Quillamere";
};

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  /// Needs a Session with video. False with `error` set when no window or renderer could be made.
  bool open(const DisplayOptions& o, std::string& error);
  void close();
  bool isOpen() const { return renderer_ != nullptr; }

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  /// Drawable size in pixels (the screen size the world and the pointer use).
  Vec2 outputSize() const;
  /// Pixels per window unit (window coordinates of mouse events differ from pixels on high-density screens).
  Vec2 pixelScale() const;
  /// Frames per second of the display the window is on; 60 when it does not say.
  int refreshRate() const;
  bool minimized() const;

  void present();
  /// Writes what was drawn since the last present as a PNG. Call before present().
  bool savePng(const std::string& file, std::string& error) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Headless: the picture the renderer draws into, and its pixels (zeroed pages of our own).
  SDL_Surface* surface_ = nullptr;
  void* pixels_ = nullptr;
  size_t pixelBytes_ = 0;
};

}  // namespace eng::sdl
