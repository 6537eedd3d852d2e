// The grown-up gate before a link leaves the game: a written sum with a two-digit answer, typed on a
// digit pad. This is its logic (question, answer, layout, hit testing), in screen pixels and free of
// SDL; GrownUpGateView draws it and the runner feeds it the pointer while the world stands still.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/Math.h"

namespace eng::sdl {

/// A rectangle in screen pixels (y down).
struct GateRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
};

class GrownUpGate {
 public:
  /// The answer is always two digits (10 to 99), so a child tapping at random gets it about once in 90.
  static constexpr int kMinAnswer = 10;
  static constexpr int kMaxAnswer = 99;
  static constexpr int kDigits = 2;
  /// Key numbers: 0 to 9 are the digits.
  static constexpr int kClose = 10;
  static constexpr int kNoKey = -1;

  /// Where everything sits on a screen of the given size. The whole layout fits a 10 x 6 grid of
  /// `unit` pixels centred on the screen, whatever its shape.
  struct Layout {
    float unit = 0;
    GateRect card;
    GateRect title;
    GateRect hint;
    GateRect sum;
    GateRect answer[kDigits];
    GateRect keys[10];  // digit k at keys[k]: 1 2 3 / 4 5 6 / 7 8 9 / 0
    GateRect close;
  };
  static Layout layout(Vec2 screenSize);
  /// The key at a screen point: a digit, kClose, or kNoKey.
  static int keyAt(Vec2 screenPos, Vec2 screenSize);

  /// `seed` fixes the questions (tests); the window runner seeds from the system.
  explicit GrownUpGate(uint32_t seed);

  /// Shows the gate for `link` with a new sum; nothing typed yet.
  void show(std::string link);
  bool showing() const { return showing_; }
  /// True once the gate closed after a right answer (until the next show()).
  bool answeredRight() const { return right_; }
  const std::string& link() const { return link_; }

  int left() const { return left_; }
  int right() const { return rightTerm_; }
  int answer() const { return left_ + rightTerm_; }
  /// The sum as it is written: "27 + 38 = ?".
  std::string sumText() const;
  /// The digits typed so far.
  const std::string& typed() const { return typed_; }
  /// The key pressed and not yet released (drawn pushed in), or kNoKey.
  int heldKey() const { return held_; }

  /// One frame's pointer. A key acts when released over the key it was pressed on, so a release
  /// whose press came before the gate (the tap that opened it) does nothing. The last digit checks
  /// the answer: right opens, wrong closes; the close key closes.
  void pointer(Vec2 screenPos, bool pressed, bool released, Vec2 screenSize);
  /// The back key closes the gate, as the close key does.
  void back();
  /// A key by number, as a finished tap on it.
  void key(int k);

 private:
  void close(bool right);

  std::mt19937 rng_;
  bool showing_ = false;
  bool right_ = false;
  std::string link_;
  int left_ = 0;
  int rightTerm_ = 0;
  std::string typed_;
  int held_ = kNoKey;
};

}  // namespace eng::sdl
