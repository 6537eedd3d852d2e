#include "platform/sdl/PointerQueue.h"

namespace eng::sdl {

void PointerQueue::fill(InputState& in) {
  in.pressed = false;
  in.released = false;
  in.back = back_;
  back_ = false;
  // The queue keeps its own idea of the button: what consumes this frame's input (an ad overlay)
  // may clear in.down, and that must not swallow the release that ends the press.
  in.down = down_;
  while (!events_.empty()) {
    PointerEvent e = events_.front();
    events_.pop_front();
    if (e.kind == PointerEvent::Kind::Move) {
      in.screenPos = e.screenPos;
      if (!down_) in.touch = e.touch;
      continue;
    }
    if (e.kind == PointerEvent::Kind::Press) {
      if (down_) continue;  // already held: the device never gives two presses without a release
      in.pressed = true;
      in.down = down_ = true;
    } else {
      if (!down_) continue;
      in.released = true;
      in.down = down_ = false;
    }
    in.screenPos = e.screenPos;
    in.touch = e.touch;
    break;
  }
}

}  // namespace eng::sdl
