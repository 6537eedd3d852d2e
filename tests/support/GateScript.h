// Script lines that work the grown-up gate and the parents' corner, and the sums a seeded gate asks,
// for tests that run the whole game with scripts.
#pragma once
#include <string>
#include <vector>

#include "platform/sdl/GrownUpGate.h"

namespace test {

/// The screen the runner tests use (the window's default size).
inline const eng::Vec2 kGateScreen{1000, 600};

/// A press at screen point `at` in frame `frame` and its release in the next.
inline std::string tapScreen(int frame, eng::Vec2 at) {
  std::string p = std::to_string(at.x) + " " + std::to_string(at.y);
  return "frame " + std::to_string(frame) + " press-screen " + p + "\nframe " + std::to_string(frame + 1) +
         " release-screen " + p + "\n";
}

/// A tap on a key of the gate.
inline std::string tapKey(int frame, int key) {
  return tapScreen(frame, eng::sdl::GrownUpGate::layout(kGateScreen).keys[key].centre());
}

/// `number`'s digits and OK from frame `frame` on, three frames a key: the release of OK comes in
/// frame `frame` + 3 * digits + 1.
inline std::string typeAnswer(int frame, int number) {
  std::string s;
  for (char c : std::to_string(number)) {
    s += tapKey(frame, c - '0');
    frame += 3;
  }
  return s + tapKey(frame, eng::sdl::GrownUpGate::kOk);
}

/// The answers of the first `n` sums a gate seeded with `seed` asks, each after a wrong answer to
/// the one before and its rest (a close or a right answer draws no sum).
inline std::vector<int> gateAnswers(uint32_t seed, int n) {
  eng::sdl::GrownUpGate g(seed);
  std::vector<int> answers;
  int64_t now = 0;
  g.show(now);
  for (int i = 0; i < n; ++i) {
    answers.push_back(g.answer());
    g.key(1, now);
    g.key(eng::sdl::GrownUpGate::kOk, now);  // "1" is never an answer
    now = g.restUntil();
    g.update(now);
  }
  return answers;
}

/// Whether two rectangles share any area, and whether one lies within another (to a hundredth of a pixel).
inline bool overlap(const eng::sdl::GateRect& a, const eng::sdl::GateRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
inline bool inside(const eng::sdl::GateRect& in, const eng::sdl::GateRect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w + 0.01f && in.y + in.h <= out.y + out.h + 0.01f;
}

/// An answer the gate takes as wrong.
inline int wrongAnswer(int right) { return right == 198 ? 197 : right + 1; }

}  // namespace test
