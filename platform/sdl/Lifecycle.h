// The app between foreground and background: Android's lifecycle events and a minimised desktop window.
// In the background the sound holds and the runner neither steps nor draws.
#pragma once
#include <SDL_events.h>

#include <functional>

namespace eng::sdl {

class MixerAudio;

class Lifecycle {
 public:
  /// `window` and `audio` may be null. With audio, a watch holds the sound as soon as the system
  /// warns of the background, before the game thread hears of it (Android may stop the app first).
  Lifecycle(SDL_Window* window, MixerAudio* audio);
  ~Lifecycle();
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  void handle(const SDL_Event& e);
  bool background() const { return background_; }
  /// The window closed or the system ends the app.
  bool quitRequested() const { return quit_; }

  /// Called when the app goes to the background (true) or comes back (false).
  std::function<void(bool)> onChange;

 private:
  void set(bool background);
  SDL_Window* window_;
  MixerAudio* audio_;
  bool background_ = false;
  bool quit_ = false;
};

}  // namespace eng::sdl
