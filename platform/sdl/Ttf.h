// SDL_ttf as the game's text calls it. Text is written rarely (a popup's terms, the grown-ups'
// overlays) and kept as pictures, so on the desktop the library, with FreeType, HarfBuzz and theirs,
// is opened only while something writes and closed when the last writer is done: none of it stays
// in memory through the play. Where SDL_ttf is built into the game (Android) the calls go straight to it.
#pragma once
#include <SDL_ttf.h>

#include <string>

namespace eng::sdl {

struct TtfApi {
  decltype(&::TTF_OpenFont) OpenFont;
  decltype(&::TTF_CloseFont) CloseFont;
  decltype(&::TTF_FontLineSkip) FontLineSkip;
  decltype(&::TTF_SizeUTF8) SizeUTF8;
  decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended;
  decltype(&::TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped;
};

/// One writer's hold on the library: the first hold opens and starts it (TTF_Init), the last one
/// let go stops and closes it. Fonts opened through a hold must be closed before it ends.
class TtfHold {
 public:
  TtfHold();
  ~TtfHold();
  TtfHold(const TtfHold&) = delete;
  TtfHold& operator=(const TtfHold&) = delete;

  explicit operator bool() const { return api_ != nullptr; }
  const TtfApi* operator->() const { return api_; }
  /// Why there is no library, when there is none.
  const std::string& error() const { return error_; }

  /// Holds on now (how many at once, across the game), for tests and tools.
  static int holds();

 private:
  const TtfApi* api_ = nullptr;
  std::string error_;
};

}  // namespace eng::sdl
