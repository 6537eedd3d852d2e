#include "platform/sdl/PointerQueue.h"

namespace eng::sdl {

void PointerQueue::fill(InputState& in) {
  in.pressed = false;
  in.released = false;
  in.back = back_;
  back_ = false;
  while (!events_.empty()) {
    PointerEvent e = events_.front();
    events_.pop_front();
    if (e.kind == PointerEvent::Kind::Move) {
      in.screenPos = e.screenPos;
      if (!in.down) in.touch = e.touch;
      continue;
    }
    if (e.kind == PointerEvent::Kind::Press) {
      if (in.down) continue;  // already held: the device never gives two presses without a release
      in.pressed = true;
      in.down = true;
    } else {
      if (!in.down) continue;
      in.released = true;
      in.down = false;
    }
    in.screenPos = e.screenPos;
    in.touch = e.touch;
    break;
  }
}

}  // namespace eng::sdl
