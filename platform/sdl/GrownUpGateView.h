// Draws the grown-up gate (GrownUpGate) above everything else, in screen pixels: a dimmed game, a
// card with the written sum for the grown-up, three answer boxes and big round keys; while the gate
// rests, a calm picture and the seconds left instead of the pad.
#pragma once
#include <SDL_render.h>

#include <cstdint>
#include <string>

#include "platform/sdl/GrownUpGate.h"
#include "platform/sdl/OverlayPainter.h"

namespace eng::sdl {

class GrownUpGateView {
 public:
  /// `painter` must outlive the view.
  explicit GrownUpGateView(OverlayPainter& painter) : p_(painter) {}

  /// Draws the gate for a screen of the given size (call after the scene and the ads). `hint` says
  /// what the answer is for; `restPicture` (may be null) is shown while the gate rests.
  void draw(const GrownUpGate& gate, Vec2 screenSize, const std::string& hint, int64_t nowMs,
            SDL_Texture* restPicture);

  /// "0:27": the rest left as minutes and seconds.
  static std::string countdownText(int seconds);

 private:
  void drawPad(const GrownUpGate& gate, const GrownUpGate::Layout& l);
  void drawRest(const GrownUpGate& gate, const GrownUpGate::Layout& l, int64_t nowMs, SDL_Texture* picture);
  OverlayPainter& p_;
};

}  // namespace eng::sdl
