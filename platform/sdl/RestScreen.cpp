/*
 * Keeps the state of the resting screen and answers three questions about it: where things lie,
 * whether the puppy yawns, and whether the button was tapped.
 */
#include "platform/sdl/RestScreen.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

RestScreen::Layout RestScreen::layout(Vec2 screen) {
  Layout l;
  const OverlayGrid grid(screen);
  l.unit = grid.unit;
  auto at = [&](float x, float y, float w, float h) { return grid.at(x, y, w, h); };
  l.picture = at(3.0f, 0.5f, 4.0f, 4.0f);
  l.words = at(1.0f, 4.55f, 8.0f, 0.8f);
  l.grownUps = at(8.3f, 5.15f, 1.5f, 0.7f);
  return l;
}

void RestScreen::show() {
  showing_ = true;
  held_ = false;
  shown_ = 0;
}

bool RestScreen::yawning(double t) {
  // A long yawn first, then one every eight seconds.
  if (t < 2.5) return true;
  // Later yawns fill the last two seconds of each eight: 8.5 to 10.5, then 16.5 to 18.5.
  return std::fmod(t - 2.5, 8.0) >= 6.0;
}

bool RestScreen::pointer(Vec2 p, bool pressed, bool released, Vec2 screen) {
  if (!showing_) return false;
  const GateRect button = layout(screen).grownUps;
  // The press is handled before the release, so a frame carrying both still counts as a tap.
  if (pressed) held_ = button.contains(p);
  if (!released) return false;
  bool tapped = held_ && button.contains(p);
  held_ = false;
  return tapped;
}

}  // namespace eng::sdl
