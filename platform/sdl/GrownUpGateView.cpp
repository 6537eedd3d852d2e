/*
 * Paints the gate's current state from back to front and changes nothing in it. draw() lays down
 * the backdrop, card and title, then asks the gate whether it is resting and hands over to
 * drawRest() or drawPad(). Positions come from the same GrownUpGate::layout() that hit testing
 * uses, so a key is drawn where it is pressed. Text heights, radii and line widths are multiples
 * of the layout's unit and scale with the screen.
 */
#include "platform/sdl/GrownUpGateView.h"

#include <algorithm>

namespace eng::sdl {

namespace {

using namespace overlay;
constexpr SDL_Color kBackdrop{20, 24, 40, 170};
constexpr SDL_Color kCard{255, 248, 232, 255};
constexpr SDL_Color kBox{255, 255, 255, 255};
constexpr SDL_Color kBoxEdge{190, 196, 216, 255};
constexpr SDL_Color kBoxNext{255, 160, 60, 255};
constexpr SDL_Color kErase{150, 156, 180, 255};
constexpr SDL_Color kOk{60, 170, 100, 255};
constexpr SDL_Color kRestSky{70, 86, 140, 255};
// One bright colour per digit, so the pad looks like a toy and not like a form.
constexpr SDL_Color kKeyColours[10] = {
    {86, 170, 255, 255}, {255, 120, 120, 255}, {255, 170, 60, 255},  {90, 200, 120, 255}, {170, 120, 230, 255},
    {40, 190, 200, 255}, {255, 110, 180, 255}, {120, 160, 255, 255}, {240, 190, 40, 255}, {100, 190, 90, 255},
};

// Takes `by` off each side, so width and height lose twice that: a box 1.1 units wide shrunk by
// 0.06 keeps 0.98.
GateRect shrunk(const GateRect& b, float by) { return {b.x + by, b.y + by, b.w - 2 * by, b.h - 2 * by}; }

}  // namespace

std::string GrownUpGateView::countdownText(int seconds) {
  // A negative count would give a negative remainder below and garble the text.
  seconds = std::max(0, seconds);
  int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void GrownUpGateView::draw(const GrownUpGate& gate, Vec2 screen, const std::string& hint, int64_t now,
                           SDL_Texture* restPicture) {
  if (!gate.showing()) return;
  const GrownUpGate::Layout l = GrownUpGate::layout(screen);
  const float u = l.unit;
  p_.shade(kBackdrop);
  p_.card(l.card, 0.4f * u, kCard);
  p_.text("Ask a grown-up", l.title, static_cast<int>(0.55f * u), kInk);

  // Call the gate's update() with this time before drawing: when a rest has just ended, the pad
  // would otherwise show the old sum for a frame.
  if (gate.resting(now)) {
    p_.text("Not quite. A new sum comes soon.", l.hint, static_cast<int>(0.28f * u), kSoftInk);
    drawRest(gate, l, now, restPicture);
  } else {
    p_.text(hint, l.hint, static_cast<int>(0.28f * u), kSoftInk);
    drawPad(gate, l);
  }

  // Drawn in both states, because the close key also works during a rest.
  p_.closeButton(l.keys[GrownUpGate::kClose], gate.heldKey() == GrownUpGate::kClose);
}

void GrownUpGateView::drawPad(const GrownUpGate& gate, const GrownUpGate::Layout& l) {
  const float u = l.unit;
  p_.text(gate.sumText(), l.sum, static_cast<int>(0.95f * u), kInk);
  const std::string& typed = gate.typed();
  for (int i = 0; i < GrownUpGate::kDigits; ++i) {
    // Marks the box the next digit goes into: with two digits typed it is the third, with three
    // typed none.
    bool next = static_cast<size_t>(i) == typed.size();
    // The border is a full box in the edge colour with a smaller white one over it, leaving a ring
    // 0.06 units wide.
    p_.fillRounded(l.answer[i], 0.2f * u, next ? kBoxNext : kBoxEdge);
    p_.fillRounded(shrunk(l.answer[i], 0.06f * u), 0.16f * u, kBox);
    if (static_cast<size_t>(i) < typed.size())
      p_.text(std::string(1, typed[i]), l.answer[i], static_cast<int>(0.9f * u), kInk);
  }
  for (int k = 0; k < GrownUpGate::kKeys; ++k) {
    if (k == GrownUpGate::kClose) continue;
    const GateRect& key = l.keys[k];
    // The digit test comes first because kKeyColours has entries for 0 to 9 only.
    SDL_Color colour = k <= 9 ? kKeyColours[k] : k == GrownUpGate::kOk ? kOk : kErase;
    bool held = gate.heldKey() == k;
    // Only the drawn circle shrinks while held; the touch area stays the full square, corners
    // included.
    float radius = key.w / 2 * (held ? 0.92f : 1.0f);
    Vec2 c = key.centre();
    // The shadow goes down first, shifted right and down, so the key covers all but its rim.
    p_.fillCircle({c.x + 0.04f * u, c.y + 0.06f * u}, radius, kShadow);
    p_.fillCircle(c, radius, held ? darker(colour) : colour);
    if (k <= 9) {
      p_.text(std::to_string(k), key, static_cast<int>(0.62f * u), kWhite);
    } else if (k == GrownUpGate::kOk) {
      p_.text("OK", key, static_cast<int>(0.42f * u), kWhite);
    } else {
      // A left arrow: take back the last digit.
      float a = radius * 0.5f, w = 0.1f * u;
      // The shaft and both head strokes meet at the left tip, (c.x - a, c.y); `a` follows the
      // radius, so the arrow shrinks with a held key.
      p_.line({c.x - a, c.y}, {c.x + a, c.y}, w, kWhite);
      p_.line({c.x - a, c.y}, {c.x - a * 0.3f, c.y - a * 0.65f}, w, kWhite);
      p_.line({c.x - a, c.y}, {c.x - a * 0.3f, c.y + a * 0.65f}, w, kWhite);
    }
  }
}

void GrownUpGateView::drawRest(const GrownUpGate& gate, const GrownUpGate::Layout& l, int64_t now,
                               SDL_Texture* picture) {
  const float u = l.unit;
  p_.text(countdownText(gate.restSecondsLeft(now)), l.countdown, static_cast<int>(1.3f * u), kInk);
  // A quiet night sky where the pad was, with the sleeping puppy.
  p_.fillRounded(l.restPicture, 0.35f * u, kRestSky);
  Vec2 moon{l.restPicture.x + l.restPicture.w * 0.2f, l.restPicture.y + l.restPicture.h * 0.15f};
  p_.fillCircle(moon, 0.38f * u, {255, 240, 190, 255});
  // A second disc in the sky's colour, moved right and up, cuts the moon to a crescent. It must
  // match the sky behind it.
  p_.fillCircle({moon.x + 0.16f * u, moon.y - 0.08f * u}, 0.32f * u, kRestSky);
  GateRect inner = shrunk(l.restPicture, 0.25f * u);
  // Moving the top down and cutting the height by the same amount keeps the bottom edge in place,
  // leaving 3.1 x 3.4 units for the picture.
  inner.y += 0.5f * u;
  inner.h -= 0.5f * u;
  p_.picture(picture, inner);
}

}  // namespace eng::sdl
