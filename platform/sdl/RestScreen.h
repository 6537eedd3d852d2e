// The resting screen of the play-time reminder: it stands over the game (which holds still) with a
// yawning puppy until a grown-up taps the small grown-ups' button and passes the gate. This is its
// logic (layout, hit testing, the yawn's timing), in screen pixels and free of SDL; RestScreenView
// draws it.
#pragma once
#include "platform/sdl/GrownUpGate.h"

namespace eng::sdl {

class RestScreen {
 public:
  struct Layout {
    float unit = 0;
    GateRect picture;
    GateRect words;
    GateRect grownUps;  // small, in the corner: the way out, through the gate
  };
  static Layout layout(Vec2 screenSize);

  void show();
  void close() { showing_ = false; }
  bool showing() const { return showing_; }
  /// Seconds since it was shown (frames' own time).
  void advance(double seconds) { shown_ += seconds; }
  double shownFor() const { return shown_; }
  /// The puppy yawns for a while, then dozes, and yawns again now and then.
  static bool yawning(double secondsShown);

  /// One frame's pointer; true when the grown-ups' button was tapped (pressed and released on it,
  /// so the release of a press from before does nothing).
  bool pointer(Vec2 screenPos, bool pressed, bool released, Vec2 screenSize);
  bool held() const { return held_; }

 private:
  bool showing_ = false;
  bool held_ = false;
  double shown_ = 0;
};

}  // namespace eng::sdl
