// A level played with the scripted input of a child (tests/scripts/<level>.script), through the real
// frame loop: the fixture every level's test starts from.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/Script.h"
#include "platform/core/BuiltinComponents.h"
#include "platform/sdl/PointerQueue.h"
#include "support/Harness.h"

namespace test {

class LevelPlay : public ::testing::Test {
 protected:
  explicit LevelPlay(std::string level) : level_(std::move(level)) {}

  void SetUp() override {
    std::vector<std::string> errors;
    script = game::Script::load(std::string(GAME_TEST_DIR) + "/scripts/" + level_ + ".script", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    player = std::make_unique<game::ScriptPlayer>(script);
    h.load(level_);
  }

  /// One frame of 1/60 s with the script's input for it.
  void frame() {
    player->beforeFrame(h.world, queue);
    queue.fill(h.world.input());
    h.step();
  }
  /// Frames until `done` or `seconds` of play; returns whether it held.
  template <class F>
  bool playUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) frame();
    return done();
  }
  eng::Vec2 at(const std::string& path) {
    eng::Vec3 p = h.path(path)->worldPosition();
    return {p.x, p.y};
  }
  bool active(const std::string& path) {
    auto* o = h.path(path);
    return o && o->activeInScene();
  }
  /// Its collider takes taps and drags.
  bool live(const std::string& path) { return h.path(path)->get<eng::Collider2D>()->enabled(); }

  Harness h;
  game::Script script;
  std::unique_ptr<game::ScriptPlayer> player;
  eng::sdl::PointerQueue queue;

 private:
  std::string level_;
};

}  // namespace test
