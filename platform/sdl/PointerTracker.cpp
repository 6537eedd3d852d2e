/*
 * Reduces mouse and touch events to one pointer by tracking who owns the current press. A press is
 * taken when nobody owns the pointer, and the matching button or finger must end it; moves and
 * releases from others are swallowed. Accepted events are converted to pixels and queued for
 * PointerQueue, with the last position remembered for cancel().
 */
#include "platform/sdl/PointerTracker.h"

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

namespace eng::sdl {

bool PointerTracker::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      // Still reported as handled, though nothing is queued: the event is the pointer's, but
      // another press is under way.
      if (owner_ != Owner::None) return true;
      owner_ = Owner::Mouse;
      last_ = mousePos(e.button.x, e.button.y);
      queue_.press(last_, false);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      // Also catches the button coming up after cancel() has already queued the release.
      if (owner_ != Owner::Mouse) return true;
      owner_ = Owner::None;
      last_ = mousePos(e.button.x, e.button.y);
      queue_.release(last_, false);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      if (owner_ == Owner::Finger) return true;  // a finger holds the pointer
      last_ = mousePos(e.motion.x, e.motion.y);
      queue_.move(last_, false);
      return true;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      if (owner_ != Owner::None) return true;  // a second finger
      owner_ = Owner::Finger;
      touch_ = e.tfinger.touchId;
      finger_ = e.tfinger.fingerId;
      // Finger positions are fractions of the window: (0.5, 0.5) on a 1000 x 600 output becomes
      // (500, 300).
      last_ = fingerPos(e.tfinger.x, e.tfinger.y);
      queue_.press(last_, true);
      return true;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      if (!isPrimaryFinger(e.tfinger)) return true;
      last_ = fingerPos(e.tfinger.x, e.tfinger.y);
      queue_.move(last_, true);
      return true;
    case SDL_FINGERUP:
      // SDL reports a touch the system cancelled as a finger going up.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      if (!isPrimaryFinger(e.tfinger)) return true;
      owner_ = Owner::None;
      last_ = fingerPos(e.tfinger.x, e.tfinger.y);
      queue_.release(last_, true);
      return true;
    case SDL_KEYDOWN:
      // Holding the key down must not ask for back again and again.
      if (e.key.repeat) return false;
      if (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE) {
        queue_.back();
        return true;
      }
      return false;
    case SDL_WINDOWEVENT:
      // Returns false even after cancelling, since the event concerns the window and not the
      // pointer.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) cancel();
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      cancel();
      return false;
    default:
      return false;
  }
}

void PointerTracker::cancel() {
  if (owner_ == Owner::None) return;
  bool touch = owner_ == Owner::Finger;
  // Ownership is dropped so that the real release, if it still comes, is ignored. These events
  // carry no position, so the last known one is used.
  owner_ = Owner::None;
  queue_.release(last_, touch);
}

}  // namespace eng::sdl
