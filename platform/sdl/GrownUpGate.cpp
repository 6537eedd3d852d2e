/*
 * Holds one sum at a time and reports whether it was answered right. show() picks the sum and
 * clears the input, pointer() turns a press and release on the same key into key(), and key() ends
 * in close() on the close key or the last digit. Hit testing gets its rectangles from layout(), so
 * pointer() needs the screen size the gate was drawn with.
 */
#include "platform/sdl/GrownUpGate.h"

#include <algorithm>

namespace eng::sdl {

GrownUpGate::Layout GrownUpGate::layout(Vec2 screen) {
  Layout l;
  // The tighter side sets the unit: 1280 x 720 gives min(128, 120) = 120, leaving ox = 40 and oy =
  // 0.
  const float u = std::max(1.0f, std::min(screen.x / 10.0f, screen.y / 6.0f));
  l.unit = u;
  const float ox = (screen.x - 10 * u) / 2, oy = (screen.y - 6 * u) / 2;
  auto at = [&](float x, float y, float w, float h) { return GateRect{ox + x * u, oy + y * u, w * u, h * u}; };
  l.card = at(0.3f, 0.15f, 9.4f, 5.7f);
  // The question on the left, for the grown-up; the pad on the right, big enough for any finger.
  l.title = at(0.7f, 0.5f, 4.9f, 0.8f);
  l.hint = at(0.7f, 1.3f, 4.9f, 0.5f);
  l.sum = at(0.7f, 2.1f, 4.9f, 1.3f);
  l.answer[0] = at(1.75f, 3.8f, 1.25f, 1.4f);
  l.answer[1] = at(3.2f, 3.8f, 1.25f, 1.4f);
  const float key = 1.0f, gap = 0.2f, padX = 5.9f, padY = 1.1f;
  // Digit 6 gets column 2, row 1, so its corner is at 8.3, 2.3 in grid units.
  for (int d = 1; d <= 9; ++d) {
    int col = (d - 1) % 3, row = (d - 1) / 3;
    l.keys[d] = at(padX + col * (key + gap), padY + row * (key + gap), key, key);
  }
  l.keys[0] = at(padX + (key + gap), padY + 3 * (key + gap), key, key);
  l.close = at(8.85f, 0.28f, 0.72f, 0.72f);
  return l;
}

int GrownUpGate::keyAt(Vec2 p, Vec2 screen) {
  Layout l = layout(screen);
  if (l.close.contains(p)) return kClose;
  for (int d = 0; d <= 9; ++d)
    if (l.keys[d].contains(p)) return d;
  return kNoKey;
}

GrownUpGate::GrownUpGate(uint32_t seed) : rng_(seed) {}

void GrownUpGate::show(std::string link) {
  link_ = std::move(link);
  // Drawing the sum first makes each answer equally likely; the split then keeps both terms at 1
  // or more.
  int sum = std::uniform_int_distribution<int>(kMinAnswer, kMaxAnswer)(rng_);
  left_ = std::uniform_int_distribution<int>(1, sum - 1)(rng_);
  rightTerm_ = sum - left_;
  typed_.clear();
  held_ = kNoKey;
  right_ = false;
  showing_ = true;
}

std::string GrownUpGate::sumText() const { return std::to_string(left_) + " + " + std::to_string(rightTerm_) + " = ?"; }

void GrownUpGate::pointer(Vec2 p, bool pressed, bool released, Vec2 screen) {
  if (!showing_) return;
  if (pressed) held_ = keyAt(p, screen);
  if (!released) return;
  // Press and release may arrive in one call, so the press is recorded above before it is matched
  // here.
  int k = held_;
  held_ = kNoKey;
  if (k != kNoKey && keyAt(p, screen) == k) key(k);
}

void GrownUpGate::back() {
  if (showing_) close(false);
}

void GrownUpGate::key(int k) {
  if (!showing_) return;
  if (k == kClose) {
    close(false);
    return;
  }
  if (k < 0 || k > 9) return;
  typed_ += static_cast<char>('0' + k);
  if (static_cast<int>(typed_.size()) < kDigits) return;
  // Comparing as text works because the answer has exactly kDigits digits and no leading zero.
  close(typed_ == std::to_string(answer()));
}

void GrownUpGate::close(bool right) {
  showing_ = false;
  right_ = right;
  held_ = kNoKey;
}

}  // namespace eng::sdl
