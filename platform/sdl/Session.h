// SDL start-up and shut-down for the game and its tests: drivers, hints, subsystems.
#pragma once
#include <string>

namespace eng::sdl {

struct SessionOptions {
  /// The `offscreen` video driver and the `dummy` audio driver: runs with no screen and no sound card.
  bool headless = false;
  bool video = true;
  bool audio = true;
};

/// Owns SDL's initialisation for its lifetime. Sessions may nest: SDL counts each subsystem's starts.
class Session {
 public:
  explicit Session(const SessionOptions& o = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool videoOk() const { return video_; }
  bool audioOk() const { return audio_; }
  /// Why a subsystem did not start (empty when both did).
  const std::string& error() const { return error_; }

 private:
  bool video_ = false;
  bool audio_ = false;
  std::string error_;
};

/// The hints that make one tap one press and let the game keep the back key (set before any window).
void setInputHints();

}  // namespace eng::sdl
