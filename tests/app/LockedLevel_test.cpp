// The locks of the real home menu, tapped as a child taps them.
#include "app/LockedLevel.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

struct LockedLevelTest : ::testing::Test {
  GameObject* button(int n) { return h.path("Levels/Level" + std::to_string(n)); }
  GameObject* lock(int n) { return h.path("Levels/Level" + std::to_string(n) + "/Lock"); }
  Vec2 at(int n) {
    Vec3 p = button(n)->worldPosition();
    return {p.x, p.y};
  }
  size_t notYetPlays() {
    size_t count = 0;
    for (auto& p : h.sounds.plays())
      if (p.clip.find("not_yet") != std::string::npos) ++count;
    return count;
  }
  /// The largest turn away from upright over `frames` frames.
  float largestTurn(int frames) {
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      h.step();
      float z = button(2)->localEuler().z;
      most = std::max(most, std::min(z, 360 - z));
    }
    return most;
  }
  test::Harness h;
};

TEST_F(LockedLevelTest, ALockedButtonWigglesAndSaysNotYetAndOpensNothing) {
  h.load("Home");
  h.step();
  ASSERT_TRUE(lock(2)->activeInScene());
  EXPECT_FALSE(lock(1)->activeInScene());  // the first level is always open

  h.tap(at(2));
  EXPECT_GT(largestTurn(40), 8.0f);
  EXPECT_EQ(button(2)->localEuler().z, 0.0f);  // back upright when the wiggle is over
  EXPECT_EQ(notYetPlays(), 1u);
  EXPECT_EQ(h.world.pendingScene(), "");
  EXPECT_EQ(h.world.sceneName(), "Home");

  // Again: each tap answers.
  h.tap(at(2));
  h.step(40);
  EXPECT_EQ(notYetPlays(), 2u);
}

TEST_F(LockedLevelTest, WithSoundOffItOnlyWiggles) {
  h.prefs.setInt("IsSound", 1);
  h.load("Home");
  h.step();
  h.tap(at(5));
  h.step(40);
  EXPECT_EQ(notYetPlays(), 0u);
}

TEST_F(LockedLevelTest, AnUnlockedButtonHasNoLockInFrontAndLaunchesItsLevel) {
  h.prefs.setInt("UnlockLevel3", 1);  // opens buttons 3 and 4
  h.load("Home");
  h.step();
  EXPECT_FALSE(lock(3)->activeInScene());
  EXPECT_FALSE(lock(4)->activeInScene());
  EXPECT_TRUE(lock(2)->activeInScene());
  h.tap(at(3));
  h.run(0.5f);  // the button springs before it launches
  EXPECT_EQ(notYetPlays(), 0u);
  EXPECT_EQ(h.prefs.getInt("Scene"), 3);
  EXPECT_EQ(h.world.sceneName(), "Loading");
}

TEST_F(LockedLevelTest, IgnoresTapsWhileTheGameIsPaused) {
  h.load("Home");
  h.step();
  h.world.setTimeScale(0);
  h.tap(at(2));
  h.step(10);
  EXPECT_EQ(notYetPlays(), 0u);
  EXPECT_EQ(button(2)->localEuler().z, 0.0f);
}

}  // namespace
