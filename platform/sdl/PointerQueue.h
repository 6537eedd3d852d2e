// Pointer and key events waiting for the next frames, handed to eng::InputState one frame at a time.
// Fed by the SDL event translation (PointerTracker) and by scripted input (main/Script.h).
#pragma once
#include <deque>

#include "platform/core/World.h"

namespace eng::sdl {

struct PointerEvent {
  enum class Kind { Press, Move, Release };
  Kind kind = Kind::Move;
  Vec2 screenPos;      // pixels, y down
  bool touch = false;  // a finger (enter at the press, exit at the release)
};

class PointerQueue {
 public:
  void push(const PointerEvent& e) { events_.push_back(e); }
  void press(Vec2 screenPos, bool touch) { push({PointerEvent::Kind::Press, screenPos, touch}); }
  void move(Vec2 screenPos, bool touch) { push({PointerEvent::Kind::Move, screenPos, touch}); }
  void release(Vec2 screenPos, bool touch) { push({PointerEvent::Kind::Release, screenPos, touch}); }
  void back() { back_ = true; }

  /// Gives `in` this frame's events. The world tests a press and a release of one frame at one screen
  /// position, so a frame takes at most one press or release, as its last event: moves before it
  /// are merged, and what follows waits for the next frame (a tap between two frames then reads as a
  /// press in one frame and a release in the next). A release without a press is dropped.
  void fill(InputState& in);

  bool empty() const { return events_.empty() && !back_; }
  size_t pending() const { return events_.size(); }
  void clear() {
    events_.clear();
    back_ = false;
    down_ = false;
  }

 private:
  std::deque<PointerEvent> events_;
  bool back_ = false;
  bool down_ = false;
};

}  // namespace eng::sdl
