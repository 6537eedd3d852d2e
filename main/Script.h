// Scripted pointer and key input for the headless runner and for tests: a small text format of timed
// events (docs/running.md describes it), played into the same queue the device's events go to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/World.h"
#include "platform/sdl/PointerQueue.h"

namespace game {

struct ScriptEvent {
  enum class Action { Press, Move, Release, Back, Pointer };
  Action action = Action::Move;
  bool byFrame = false;  // `frame N` rather than `at SECONDS`
  double time = 0;       // unscaled seconds since the first frame began
  uint64_t frame = 0;    // 1 is the first frame
  bool hasPoint = false;
  bool screen = false;  // the point is in screen pixels (y down), not a world point
  eng::Vec2 point;
  bool touch = false;  // Pointer: the pointer is a finger from here on (else the mouse)
  /// `if interstitial`: sent only while the platform's interstitial is on screen, else dropped.
  bool ifInterstitial = false;
  /// 0: times count from the run's first frame; N: from the opening of `Script::afterScenes[N - 1]`.
  size_t block = 0;
  int line = 0;
};

struct Script {
  std::vector<ScriptEvent> events;
  /// The scene of each `after scene NAME` line, in file order: the events below such a line wait for
  /// that scene to open, and their times count from its first frame.
  std::vector<std::string> afterScenes;

  /// Reads script text. Errors name `source` and the line; with any error no event is kept.
  static Script parse(const std::string& text, const std::string& source, std::vector<std::string>& errors);
  /// Reads the script through `reader` (the game passes SDL's file streams).
  static Script load(const std::string& file, std::vector<std::string>& errors,
                     const eng::FileReader& reader = eng::readPlainFile);
};

/// Hands a script's events to a pointer queue as their frames come.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(Script script);
  /// Before each world.step(): queues every event due at the frame about to run, which is frame
  /// world.frameCount() + 1 and begins at world.unscaledTime(). World points go through the main
  /// camera of that moment.
  void beforeFrame(const eng::World& world, eng::sdl::PointerQueue& queue);
  /// The same for a runner whose frames are not all world steps (the grown-up gate holds the world):
  /// `frame` and `now` are the runner's own frame number and time.
  void beforeFrame(const eng::World& world, eng::sdl::PointerQueue& queue, uint64_t frame, double now);
  /// Every event sent, and every `after scene` met.
  bool finished() const { return next_ >= pending_.size() && block_ == scenes_.size() && blockOpen_; }

 private:
  void sendDue(const eng::World& world, eng::sdl::PointerQueue& queue, uint64_t frame, double now);

  std::vector<ScriptEvent> pending_;  // in file order
  std::vector<std::string> scenes_;   // Script::afterScenes
  std::vector<bool> sent_;
  size_t next_ = 0;  // first event not yet sent
  // The block of events being played, whether its scene has opened, and where its clock starts.
  size_t block_ = 0;
  bool blockOpen_ = true;
  uint64_t blockFrame_ = 0;  // the frame before the block's first
  double blockTime_ = 0;
  // The latest scene opening seen (a change of the scene's name between frames), and the last one an
  // `after scene` used, so one opening never starts two blocks.
  bool seenAny_ = false;
  std::string seenScene_;
  uint64_t openFrame_ = 0;
  double openTime_ = 0;
  uint64_t openings_ = 0, usedOpening_ = 0;
  bool touch_ = false;
  bool havePos_ = false;
  eng::Vec2 pos_;
};

}  // namespace game
