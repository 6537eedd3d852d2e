// What the grown-ups' overlays (the gate, the parents' corner, the resting screen) draw with, in
// screen pixels above the scene: rounded cards and round keys, lines, pictures, and text written
// with SDL2_ttf, one line or a wrapped paragraph. Rendered text is kept until the screen changes.
#pragma once
#include <SDL_render.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/GrownUpGate.h"
#include "platform/sdl/Ttf.h"

namespace eng::sdl {

class OverlayPainter {
 public:
  /// The font is DejaVu Sans Bold, found by firstFont() under `assetRoots` (how a packaged build
  /// brings it), then in Debian's fonts-dejavu-core. `renderer` must outlive the painter.
  OverlayPainter(SDL_Renderer* renderer, const std::vector<std::string>& assetRoots);
  ~OverlayPainter();
  OverlayPainter(const OverlayPainter&) = delete;
  OverlayPainter& operator=(const OverlayPainter&) = delete;

  /// A font file found, so text can be written. Without one no overlay can be shown.
  bool ready() const { return !fontFile_.empty(); }
  /// Nothing is shown any more: the fonts and the text library go (the written labels stay).
  void idle();
  const std::string& error() const { return error_; }

  enum class Align { Left, Centre };
  /// One line of text in `box`, centred vertically, shrunk to fit the box's width.
  void text(const std::string& s, const GateRect& box, int px, SDL_Color colour, Align align = Align::Centre);
  /// A paragraph wrapped to `width` with its top left at (x, y); returns its height. Nothing is drawn
  /// with `draw` false (to measure).
  float paragraph(const std::string& s, float x, float y, float width, int px, SDL_Color colour, bool draw = true);

  void fillRounded(const GateRect& box, float radius, SDL_Color colour);
  void fillCircle(Vec2 centre, float radius, SDL_Color colour);
  void line(Vec2 a, Vec2 b, float width, SDL_Color colour);
  /// The whole screen in one colour (a shade over the game).
  void shade(SDL_Color colour);
  /// `picture` fitted into `box` (its aspect kept, centred), scaled by `scale` about the box's centre.
  void picture(SDL_Texture* picture, const GateRect& box, float scale = 1.0f);
  /// A card with its shadow, under everything an overlay writes on it.
  void card(const GateRect& box, float radius, SDL_Color colour);
  /// The round red close button with its white cross, pushed in while held.
  void closeButton(const GateRect& box, bool held);
  /// Drawing outside `box` is cut off until clip() with no box.
  void clip(const GateRect& box);
  void clip();

 private:
  TTF_Font* font(int px);
  /// The text library, held from the first text until idle(); null when it cannot be had.
  const TtfApi* ttf();
  struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  const Label* label(const std::string& s, int px, SDL_Color c, int wrap);
  void clearCache();

  SDL_Renderer* r_;
  std::optional<TtfHold> ttf_;
  std::string fontFile_;
  std::string error_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::string, Label> labels_;
};

/// A colour three quarters as bright (a key held down).
SDL_Color darker(SDL_Color c);

/// The colours the overlays share.
namespace overlay {
constexpr SDL_Color kInk{44, 52, 84, 255};
constexpr SDL_Color kSoftInk{104, 110, 136, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kShadow{0, 0, 0, 70};
}  // namespace overlay

}  // namespace eng::sdl
