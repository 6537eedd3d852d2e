#include "platform/sdl/Session.h"

#include <SDL.h>

#include "platform/sdl/QuietAudioErrors.h"

namespace eng::sdl {

void setInputHints() {
  // A finger must not also arrive as a mouse, nor the mouse as a finger: one tap, one press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back key comes to the game (it opens the quit dialog) instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

Session::Session(const SessionOptions& o) {
  setInputHints();
  if (o.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // The offscreen window's framebuffer would otherwise be "accelerated" through a software OpenGL
    // stack: four times the memory and twice the start-up for nothing, as headless draws in software.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (o.video) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      video_ = true;
    } else {
      error_ = std::string("video: ") + SDL_GetError();
    }
  }
  if (o.audio) {
    quietAudioLibraryErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audio_ = true;
    } else {
      if (!error_.empty()) error_ += "; ";
      error_ += std::string("audio: ") + SDL_GetError();
    }
  }
}

Session::~Session() {
  // Subsystems are reference counted by SDL, so a nested session only drops its own share.
  if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace eng::sdl
