// Level 0, fetch with the puppy, played end to end with the scripted input of a child.
#include <gtest/gtest.h>

#include "platform/core/BuiltinComponents.h"
#include "support/LevelPlay.h"

namespace {

struct Play0 : test::LevelPlay {
  Play0() : LevelPlay("Play0") {}
  size_t praises(const std::string& player = "BGScreen") {
    size_t n = 0;
    for (auto& clip : h.playsOn(player)) n += clip.rfind("praise", 0) == 0;
    return n;
  }
};

TEST_F(Play0, TheBallGoesToThePuppyAndATapPlaysFetchToTheSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "prompt.play0");
  // The hand shows the ball from the first frame; the ball is the only thing live.
  EXPECT_TRUE(active("BallHint"));
  EXPECT_TRUE(h.path("Ball")->get<eng::Collider2D>()->enabled());
  EXPECT_FALSE(h.path("Puppy")->get<eng::Collider2D>()->enabled());

  ASSERT_TRUE(playUntil([&] { return h.path("Ball") == nullptr; }, 3)) << "the ball never reached the puppy";
  EXPECT_TRUE(active("BallInMouth"));
  EXPECT_TRUE(active("TapHint"));
  // Praised at once, though the level's prompt may still sound.
  ASSERT_TRUE(playUntil([&] { return praises("BallInMouth") == 1; }, 0.2f)) << "no praise for the ball";
  EXPECT_TRUE(h.path("Puppy")->get<eng::Collider2D>()->enabled());

  ASSERT_TRUE(playUntil([&] { return active("Toss"); }, 3)) << "the puppy was not tapped";
  EXPECT_EQ(h.path("TapHint"), nullptr);
  h.step();
  EXPECT_EQ(h.path("BallInMouth"), nullptr) << "the tossed ball is the only ball";

  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 6)) << "fetch did not end in the success display";
  EXPECT_EQ(praises(), 1u) << "the catch is praised";
  // The ball came back into the puppy's mouth.
  EXPECT_NEAR(h.path("Toss")->worldPosition().x, -0.35f, 1e-4);
  EXPECT_NEAR(h.path("Toss")->worldPosition().y, -0.79f, 1e-4);
  EXPECT_EQ(h.playsOn("BGScreen").back(), "success");

  // The next button launches level 1 through the loading scene.
  h.run(0.6f);
  h.tap(h.path("Success/NextButton")->worldPosition().xy());
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("Scene"), 1);
  EXPECT_EQ(h.prefs.getInt("UnlockLevel1"), 1);
}

TEST_F(Play0, ThePuppyTakesNoTapBeforeItHasTheBall) {
  h.step();
  h.tap({-0.35f, -0.64f});
  h.run(1);
  EXPECT_FALSE(active("Toss"));
  EXPECT_TRUE(active("BallHint"));
}

TEST_F(Play0, TheCornerButtonGoesHome) {
  h.step();
  h.tap({-4.45f, 2.45f});
  EXPECT_EQ(h.world.sceneName(), "Home");
}

}  // namespace
