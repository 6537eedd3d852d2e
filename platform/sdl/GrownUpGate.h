// The grown-up gate: a written sum with a three-digit answer, typed on a digit pad and confirmed with
// its OK key. After a wrong answer the gate rests (no pad, a countdown) for longer each time. This is
// its logic (question, answer, rest, layout, hit testing), in screen pixels and free of SDL;
// GrownUpGateView draws it and the runner feeds it the pointer while the world stands still.
#pragma once
#include <array>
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

/// The grown-ups' overlays lay out on a 10 x 6 grid of `unit` pixels centred on the screen, whatever
/// its shape, so they look the same on a phone and a tablet.
struct OverlayGrid {
  explicit OverlayGrid(Vec2 screenSize);
  float unit = 0;
  /// The rectangle of grid cells (x, y) to (x + w, y + h), in screen pixels.
  GateRect at(float x, float y, float w, float h) const { return {ox + x * unit, oy + y * unit, w * unit, h * unit}; }

 private:
  float ox = 0, oy = 0;
};

class GrownUpGate {
 public:
  /// Two two-digit numbers whose sum carries into the hundreds (100 to 198): a child who can count
  /// cannot do it, and a random answer is right about once in a thousand.
  static constexpr int kMinAnswer = 100;
  static constexpr int kMaxAnswer = 198;
  static constexpr int kDigits = 3;
  /// Key numbers: 0 to 9 are the digits.
  static constexpr int kClose = 10;
  static constexpr int kErase = 11;  // takes back the last digit
  static constexpr int kOk = 12;     // answers with what is typed
  static constexpr int kKeys = 13;
  static constexpr int kNoKey = -1;

  /// Seconds of rest after the first, second, third and every further wrong answer in a row.
  static constexpr std::array<int, 4> kRestSeconds{10, 30, 60, 300};
  /// A run of wrong answers is forgotten this long after its last rest ended (or after a right answer).
  static constexpr int64_t kForgetMs = 60 * 60 * 1000;
  /// The rest after `wrongInARow` wrong answers (0: none), in milliseconds.
  static int64_t restMsAfter(int wrongInARow);

  /// Where everything sits on a screen of the given size. The whole layout fits a 10 x 6 grid of
  /// `unit` pixels centred on the screen, whatever its shape.
  struct Layout {
    float unit = 0;
    GateRect card;
    GateRect title;
    GateRect hint;
    GateRect sum;
    GateRect answer[kDigits];
    /// Digit k at keys[k] (1 2 3 / 4 5 6 / 7 8 9 / erase 0 OK), the close button at keys[kClose].
    GateRect keys[kKeys];
    GateRect restPicture;  // while resting, where the pad was
    GateRect countdown;    // while resting, under the title
  };
  static Layout layout(Vec2 screenSize);
  /// The key at a screen point: a digit, kClose, kErase, kOk or kNoKey (any layout of the pad).
  static int keyAt(Vec2 screenPos, Vec2 screenSize);

  /// `seed` fixes the questions (tests); the window runner seeds from the system.
  explicit GrownUpGate(uint32_t seed);

  /// Shows the gate at real time `nowMs` (milliseconds, any origin the caller keeps to): a new sum,
  /// nothing typed, or the rest that a wrong answer started if it is not over.
  void show(int64_t nowMs);
  bool showing() const { return showing_; }
  /// True once the gate closed after a right answer (until the next show()).
  bool answeredRight() const { return right_; }
  /// Once a frame while shown: a rest that is over gives a new sum.
  void update(int64_t nowMs);

  /// No pad: a wrong answer's rest is not over.
  bool resting(int64_t nowMs) const { return nowMs < restUntil_; }
  /// Whole seconds of rest left, rounded up (0 when not resting).
  int restSecondsLeft(int64_t nowMs) const;
  /// Wrong answers in a row and the end of their rest, to keep across runs (restore()).
  int wrongInARow() const { return wrong_; }
  int64_t restUntil() const { return restUntil_; }
  /// Takes back what wrongInARow() and restUntil() said in an earlier run. A rest reaching further
  /// than its length from now (the clock was set back) is cut to its length.
  void restore(int wrongInARow, int64_t restUntilMs, int64_t nowMs);
  /// Every answer given (right or wrong), for the robot's figures.
  uint64_t answers() const { return answers_; }

  int left() const { return left_; }
  int right() const { return rightTerm_; }
  int answer() const { return left_ + rightTerm_; }
  /// The sum as it is written: "67 + 58 = ?".
  std::string sumText() const;
  /// The digits typed so far.
  const std::string& typed() const { return typed_; }
  /// The key pressed and not yet released (drawn pushed in), or kNoKey.
  int heldKey() const { return held_; }

  /// One frame's pointer. A key acts when released over the key it was pressed on, so a release
  /// whose press came before the gate (the tap that opened it) does nothing. While resting only the
  /// close key works.
  void pointer(Vec2 screenPos, bool pressed, bool released, Vec2 screenSize, int64_t nowMs);
  /// The back key closes the gate, as the close key does.
  void back();
  /// A key by number, as a finished tap on it. A digit beyond the third is not taken; OK with
  /// nothing typed does nothing; OK with one digit or more answers, right or wrong.
  void key(int k, int64_t nowMs);

 private:
  void newSum();
  void close(bool right);
  void forgetOld(int64_t nowMs);

  std::mt19937 rng_;
  bool showing_ = false;
  bool right_ = false;
  int left_ = 0;
  int rightTerm_ = 0;
  std::string typed_;
  int held_ = kNoKey;
  int wrong_ = 0;
  int64_t restUntil_ = 0;
  bool sumPending_ = false;  // a rest hides the sum; the next one is drawn when it ends
  uint64_t answers_ = 0;
};

}  // namespace eng::sdl
