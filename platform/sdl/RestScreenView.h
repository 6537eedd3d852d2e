// Draws the play-time reminder's resting screen (RestScreen): an evening sky over the whole game,
// the puppy yawning and dozing, and the small grown-ups' button.
#pragma once
#include <SDL_render.h>

#include "platform/sdl/OverlayPainter.h"
#include "platform/sdl/RestScreen.h"

namespace eng::sdl {

class RestScreenView {
 public:
  /// `painter` must outlive the view.
  explicit RestScreenView(OverlayPainter& painter) : p_(painter) {}

  /// `yawn` and `doze` are the puppy's two pictures (either may be null).
  void draw(const RestScreen& rest, Vec2 screenSize, SDL_Texture* yawn, SDL_Texture* doze);

 private:
  OverlayPainter& p_;
};

}  // namespace eng::sdl
