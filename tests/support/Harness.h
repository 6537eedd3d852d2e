// A headless game for tests: the real runtime (frame loop, assets, colliders, preference store in a
// temporary folder, web client), with pointer input given in world coordinates.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/PlayLog.h"
#include "support/TempDir.h"

namespace test {

std::string makeTempDir();
/// The names of the repository's scenes ("Home", "Play1"...), sorted.
std::vector<std::string> sceneNames();

class Harness {
 public:
  /// `systemLanguages` are the system's preferred languages as the voice sees them, so that no test
  /// depends on the machine's locale.
  explicit Harness(std::vector<std::string> systemLanguages = {"en"});
  ~Harness();

  std::string temp;
  std::unique_ptr<game::Runtime> rt;
  eng::World& world;
  eng::FileAssetStore& assets;
  eng::PrefStore& prefs;
  eng::GameDevice& device;
  /// Every play of the world's own silent audio.
  PlayLog sounds;

  /// Steps frames of a fixed dt (1/60 s unless given).
  void step(int frames = 1, float dt = 1.0f / 60.0f);
  /// Steps whole frames of 1/60 s until `seconds` have passed.
  void run(float seconds);
  /// Steps 1/60 s frames until `done` holds or `maxSeconds` pass; returns whether it held.
  /// While web requests are in flight, frames keep pace with real time, so a request takes as long in
  /// game time as it does on the wire, however fast the machine steps frames.
  template <class F>
  bool runUntil(F done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) {
      if (rt->http.running() > 0) paceFrame();
      step();
    }
    return done();
  }
  void paceFrame();
  /// Waits, in real time and without stepping a frame, until no web request is in flight (10 s at
  /// most): game time then counts nothing of the wire, for tests that count what happens per game second.
  void settleNetwork();

  // Pointer input for the next step, at world points.
  void press(eng::Vec2 worldPoint);
  void moveTo(eng::Vec2 worldPoint);
  void release();
  /// Press in one frame, release in the next.
  void tap(eng::Vec2 worldPoint);
  void back();

  /// Loads a scene by name or from JSON text; fails the test on errors.
  void load(const std::string& sceneName);
  void loadJson(const std::string& text, const std::string& name = "Test");
  std::vector<std::string> tryLoadJson(const std::string& text, const std::string& name = "Test");

  eng::GameObject* find(const std::string& name) { return world.find(name); }
  eng::GameObject* path(const std::string& p) { return world.findPath(p); }
  const std::vector<std::string>& log() const { return eng::Log::lines(); }
  bool logged(const std::string& line) const { return eng::Log::contains(line); }
  int logCount(const std::string& line) const { return eng::Log::count(line); }
  std::string tempDir() const { return temp; }
  /// Clips started on sources of the named object, in order.
  std::vector<std::string> playsOn(const std::string& object) const;
};

}  // namespace test
