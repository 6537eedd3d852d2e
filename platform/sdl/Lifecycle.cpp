/*
 * Turns SDL's app and window events into one background flag and a lasting quit flag. A change of
 * the flag suspends or resumes the audio first and then calls onChange; repeated events for the
 * same state do nothing. With audio, an event watch also pauses the mixer ahead of handle().
 */
#include "platform/sdl/Lifecycle.h"

#include <SDL_video.h>

#include "platform/sdl/MixerAudio.h"

namespace eng::sdl {

namespace {
int holdSoundOnWarning(void*, SDL_Event* e) {
  if (e->type == SDL_APP_WILLENTERBACKGROUND) MixerAudio::holdDevice();
  return 1;
}
}  // namespace

Lifecycle::Lifecycle(SDL_Window* window, MixerAudio* audio) : window_(window), audio_(audio) {
  if (audio_) SDL_AddEventWatch(holdSoundOnWarning, nullptr);
}

Lifecycle::~Lifecycle() {
  if (audio_) SDL_DelEventWatch(holdSoundOnWarning, nullptr);
}

void Lifecycle::set(bool on) {
  if (background_ == on) return;
  background_ = on;
  if (audio_) audio_->setSuspended(on);
  if (onChange) onChange(on);
}

void Lifecycle::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      set(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      set(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          set(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
          // A window that still has the minimised flag stays in the background, whichever of these
          // events arrives. Without a window there is no flag to ask, so the event alone brings
          // the app back.
          if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) set(false);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace eng::sdl
