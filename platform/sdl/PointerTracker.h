// SDL's mouse, touch and key events to the game's one primary pointer and back key.
#pragma once
#include <SDL_events.h>

#include "platform/sdl/PointerQueue.h"

namespace eng::sdl {

/// The primary pointer is the first finger down or the left mouse button. A second finger neither
/// starts nor ends the press; mouse events SDL makes from touches (and touches made from the mouse)
/// are ignored, so one tap gives one press. A touch the system cancels ends as a release.
class PointerTracker {
 public:
  explicit PointerTracker(PointerQueue& queue) : queue_(queue) {}

  /// Screen geometry for converting event coordinates: drawable size in pixels, and pixels per window
  /// unit (mouse coordinates are in window units, finger coordinates are 0..1 of the window).
  void setScreen(Vec2 outputSize, Vec2 pixelScale) {
    output_ = outputSize;
    scale_ = pixelScale;
  }

  /// Handles one event; returns whether it was a pointer or key event of the game's.
  bool handle(const SDL_Event& e);
  /// The system took the pointer away (focus lost, app sent to the background): a held press ends.
  void cancel();

  bool held() const { return owner_ != Owner::None; }
  bool heldByFinger() const { return owner_ == Owner::Finger; }

 private:
  enum class Owner { None, Mouse, Finger };
  Vec2 mousePos(int x, int y) const { return {x * scale_.x, y * scale_.y}; }
  Vec2 fingerPos(float x, float y) const { return {x * output_.x, y * output_.y}; }
  bool isPrimaryFinger(const SDL_TouchFingerEvent& f) const {
    return owner_ == Owner::Finger && f.touchId == touch_ && f.fingerId == finger_;
  }

  PointerQueue& queue_;
  Owner owner_ = Owner::None;
  SDL_TouchID touch_ = 0;
  SDL_FingerID finger_ = 0;
  Vec2 last_;
  Vec2 output_{1000, 600};
  Vec2 scale_{1, 1};
};

}  // namespace eng::sdl
