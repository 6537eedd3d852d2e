// Draws the grown-up gate (GrownUpGate) above everything else, in screen pixels: a dimmed game, a
// card with the written sum for the grown-up, two answer boxes and big round digit keys.
#pragma once
#include <SDL_render.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "platform/sdl/GrownUpGate.h"

namespace eng::sdl {

class GrownUpGateView {
 public:
  /// The font is the first of `fontFiles` that opens. `renderer` must outlive the view.
  GrownUpGateView(SDL_Renderer* renderer, std::vector<std::string> fontFiles);
  ~GrownUpGateView();
  GrownUpGateView(const GrownUpGateView&) = delete;
  GrownUpGateView& operator=(const GrownUpGateView&) = delete;

  /// A font opened, so the sum can be written. Without one the gate cannot be shown.
  bool ready() const { return !fontFile_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& fontFile() const { return fontFile_; }

  /// Draws the gate for a screen of the given size (call after the scene and the ads).
  void draw(const GrownUpGate& gate, Vec2 screenSize);

  /// Where the gate's font is looked for: "fonts/DejaVuSans-Bold.ttf" under each asset folder (how a
  /// packaged build brings it), then Debian's fonts-dejavu-core.
  static std::vector<std::string> fontFiles(const std::vector<std::string>& assetRoots);

 private:
  TTF_Font* font(int px);
  /// `text` centred in `box`.
  void text(const std::string& s, const GateRect& box, int px, SDL_Color colour);
  void clearCache();

  SDL_Renderer* r_;
  bool ttf_ = false;
  std::string fontFile_;
  std::string error_;
  std::map<int, TTF_Font*> fonts_;
  struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  std::map<std::string, Label> labels_;
};

}  // namespace eng::sdl
