/*
 * Runs the gate as a small state machine on the caller's clock. show() opens it, pointer() turns a
 * press and release on one key into key(), and key() edits typed_ or judges the answer. A wrong
 * answer sets restUntil_ and sumPending_ together; the first blocks the pad, and the second makes
 * update() draw a new sum once the rest is over. Closing touches neither, so reopening the gate
 * does not shorten a rest.
 */
#include "platform/sdl/GrownUpGate.h"

#include <algorithm>

namespace eng::sdl {

int64_t GrownUpGate::restMsAfter(int wrong) {
  if (wrong <= 0) return 0;
  // The first wrong answer takes index 0 (10 s), and the fourth and later ones stay at index 3
  // (300 s). Without the check above, 0 - 1 would wrap around.
  size_t i = std::min(static_cast<size_t>(wrong), kRestSeconds.size()) - 1;
  return static_cast<int64_t>(kRestSeconds[i]) * 1000;
}

// `unit` is declared before `ox` and `oy`, so it is set before they use it. A 1920 x 1080 screen
// gives min(192, 180) = 180, ox 60 and oy 0.
OverlayGrid::OverlayGrid(Vec2 screen)
    : unit(std::max(1.0f, std::min(screen.x / 10.0f, screen.y / 6.0f))),
      ox((screen.x - 10 * unit) / 2),
      oy((screen.y - 6 * unit) / 2) {}

GrownUpGate::Layout GrownUpGate::layout(Vec2 screen) {
  Layout l;
  const OverlayGrid grid(screen);
  l.unit = grid.unit;
  auto at = [&](float x, float y, float w, float h) { return grid.at(x, y, w, h); };
  l.card = at(0.3f, 0.15f, 9.4f, 5.7f);
  // The question on the left, for the grown-up; the pad on the right, big enough for any finger.
  l.title = at(0.7f, 0.5f, 4.9f, 0.8f);
  l.hint = at(0.7f, 1.3f, 4.9f, 0.5f);
  l.sum = at(0.7f, 2.1f, 4.9f, 1.3f);
  for (int i = 0; i < kDigits; ++i) l.answer[i] = at(1.3f + i * 1.3f, 3.8f, 1.1f, 1.3f);
  const float key = 1.0f, gap = 0.2f, padX = 5.9f, padY = 1.1f;
  auto padKey = [&](int col, int row) { return at(padX + col * (key + gap), padY + row * (key + gap), key, key); };
  // Digit 6 lands in column 5 % 3 = 2, row 5 / 3 = 1.
  for (int d = 1; d <= 9; ++d) l.keys[d] = padKey((d - 1) % 3, (d - 1) / 3);
  l.keys[kErase] = padKey(0, 3);
  l.keys[0] = padKey(1, 3);
  l.keys[kOk] = padKey(2, 3);
  l.keys[kClose] = at(8.85f, 0.28f, 0.72f, 0.72f);
  l.restPicture = at(5.8f, 1.2f, 3.6f, 4.4f);
  l.countdown = at(0.7f, 2.3f, 4.9f, 1.9f);
  return l;
}

int GrownUpGate::keyAt(Vec2 p, Vec2 screen) {
  Layout l = layout(screen);
  for (int k = 0; k < kKeys; ++k)
    if (l.keys[k].contains(p)) return k;
  return kNoKey;
}

GrownUpGate::GrownUpGate(uint32_t seed) : rng_(seed) {}

void GrownUpGate::newSum() {
  // Drawing the sum first makes each answer equally likely. A sum of 100 allows 10 to 90 on the
  // left, 198 only 99.
  int sum = std::uniform_int_distribution<int>(kMinAnswer, kMaxAnswer)(rng_);
  // Both terms two digits: sum - 99 <= left <= 99 keeps the other one at 10 or more as well.
  left_ = std::uniform_int_distribution<int>(std::max(10, sum - 99), std::min(99, sum - 10))(rng_);
  rightTerm_ = sum - left_;
  typed_.clear();
  sumPending_ = false;
}

void GrownUpGate::forgetOld(int64_t now) {
  if (wrong_ > 0 && now >= restUntil_ + kForgetMs) wrong_ = 0;
}

void GrownUpGate::show(int64_t now) {
  forgetOld(now);
  held_ = kNoKey;
  right_ = false;
  showing_ = true;
  typed_.clear();
  sumPending_ = true;
  if (!resting(now)) newSum();
}

void GrownUpGate::update(int64_t now) {
  if (showing_ && sumPending_ && !resting(now)) newSum();
}

int GrownUpGate::restSecondsLeft(int64_t now) const {
  if (!resting(now)) return 0;
  // Adding 999 rounds up: 1 ms left still shows 1, and 1001 ms shows 2.
  return static_cast<int>((restUntil_ - now + 999) / 1000);
}

void GrownUpGate::restore(int wrong, int64_t restUntil, int64_t now) {
  wrong_ = std::clamp(wrong, 0, 1000);
  // With no wrong answers this is at most `now`, which does not count as resting.
  restUntil_ = std::min(restUntil, now + restMsAfter(wrong_));
  forgetOld(now);
}

std::string GrownUpGate::sumText() const { return std::to_string(left_) + " + " + std::to_string(rightTerm_) + " = ?"; }

void GrownUpGate::pointer(Vec2 p, bool pressed, bool released, Vec2 screen, int64_t now) {
  if (!showing_) return;
  // A press that misses every key clears the held one.
  if (pressed) held_ = keyAt(p, screen);
  if (!released) return;
  int k = held_;
  held_ = kNoKey;
  if (k != kNoKey && keyAt(p, screen) == k) key(k, now);
}

void GrownUpGate::back() {
  if (showing_) close(false);
}

void GrownUpGate::key(int k, int64_t now) {
  if (!showing_) return;
  if (k == kClose) {
    close(false);
    return;
  }
  // sumPending_ also covers the time between the end of a rest and the next update(), while the
  // old sum is still stored.
  if (resting(now) || sumPending_) return;
  if (k >= 0 && k <= 9) {
    if (static_cast<int>(typed_.size()) < kDigits) typed_ += static_cast<char>('0' + k);
    return;
  }
  if (k == kErase) {
    if (!typed_.empty()) typed_.pop_back();
    return;
  }
  if (k != kOk || typed_.empty()) return;
  ++answers_;
  if (typed_ == std::to_string(answer())) {
    wrong_ = 0;
    restUntil_ = 0;
    close(true);
    return;
  }
  ++wrong_;
  // wrong_ is raised first, so the first mistake already earns a rest.
  restUntil_ = now + restMsAfter(wrong_);
  typed_.clear();
  sumPending_ = true;
}

void GrownUpGate::close(bool right) {
  showing_ = false;
  right_ = right;
  held_ = kNoKey;
}

}  // namespace eng::sdl
