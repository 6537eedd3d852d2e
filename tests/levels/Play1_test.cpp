// Level 1 played end to end with the scripted input of a child, through the real frame loop.
#include <gtest/gtest.h>

#include "platform/core/BuiltinComponents.h"
#include "support/LevelPlay.h"

namespace {

struct Play1 : test::LevelPlay {
  Play1() : LevelPlay("Play1") {}
};

TEST_F(Play1, TheScriptPlaysFromTheFirstFrameToTheSuccessDisplay) {
  // The level's spoken prompt, then each stage in the order a child meets them.
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "prompt.play1");

  ASSERT_TRUE(playUntil([&] { return h.path("Group1/Shampoo") == nullptr; }, 5)) << "the shampoo never reached the puppy";
  EXPECT_TRUE(active("Group1/HeadFoam/Bubbles"));

  ASSERT_TRUE(playUntil([&] { return active("Group1/Suds"); }, 5)) << "the bubbles were not tapped";
  ASSERT_TRUE(playUntil([&] { return h.path("Group1/Sponge")->get<eng::Collider2D>()->enabled(); }, 5))
      << "the sponge never became live";
  EXPECT_NEAR(h.path("Group1/Suds")->worldPosition().x, -0.35f, 1e-4);  // the glide's fixed end
  EXPECT_NEAR(h.path("Group1/Suds")->worldPosition().y, -0.79f, 1e-4);
  EXPECT_EQ(h.path("Group1/PuppySad"), nullptr);

  ASSERT_TRUE(playUntil([&] { return active("Group2"); }, 15)) << "the mud was not rubbed off";
  ASSERT_TRUE(playUntil([&] { return h.path("Group1") == nullptr; }, 3)) << "the bath group did not leave";

  ASSERT_TRUE(playUntil([&] { return h.path("Group2/Towel")->get<eng::Collider2D>()->enabled(); }, 15))
      << "the collar was not painted in";
  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 20)) << "the ears were not dried";
  EXPECT_EQ(h.playsOn("BGScreen").back(), "success");
  // Both ears show their finished picture.
  EXPECT_EQ(h.path("Group2/EarLeft")->get<eng::SpriteRenderer>()->sprite->name, "art/star.svg");
  EXPECT_EQ(h.path("Group2/EarRight")->get<eng::SpriteRenderer>()->sprite->name, "art/star.svg");

  // Each release logged its coverage: the mud down to 2 or less, the collar up to 99.5 or more.
  std::vector<double> coverage;
  for (auto& line : h.log())
    if (!line.empty() && line.find_first_not_of("0123456789.") == std::string::npos) coverage.push_back(std::stod(line));
  ASSERT_EQ(coverage.size(), 2u);
  EXPECT_LE(coverage[0], 2.0);
  EXPECT_GE(coverage[1], 99.5);

  // The display says its line once the success sound is over.
  h.run(2.5f);
  EXPECT_EQ(h.playsOn("Success"), std::vector<std::string>{"success.play1"});

  // The next-level button launches level 2 through the loading scene.
  h.tap(at("Success/NextButton"));
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("UnlockLevel2"), 1);
  EXPECT_EQ(h.prefs.getInt("Scene"), 2);
}

TEST_F(Play1, TheSuccessDisplayRainsConfettiBesideTheBrightPuppyAndGoesHome) {
  h.path("Control")->sendMessage("SuccessScreen");
  h.step(40);
  // The confetti falls: every piece has moved since the last frame.
  std::vector<eng::Vec3> before;
  for (int i = 1; i <= 18; ++i) before.push_back(h.path("Success/Confetti" + std::to_string(i))->worldPosition());
  h.step();
  for (int i = 1; i <= 18; ++i) {
    eng::Vec3 now = h.path("Success/Confetti" + std::to_string(i))->worldPosition();
    EXPECT_TRUE(now.x != before[i - 1].x || now.y != before[i - 1].y) << "Confetti" << i;
  }
  // The card (700 picture pixels wide at its scale) leaves the puppy at -0.35 uncovered.
  auto* card = h.path("Success/Card");
  float cardLeft = card->worldPosition().x - 3.5f * card->localScale().x;
  EXPECT_GT(cardLeft, -0.35f + 1.3f);
  h.tap(at("Success/HomeButton"));
  EXPECT_EQ(h.world.sceneName(), "Home");
}

TEST_F(Play1, ToolsAreLiveOnlyWhenTheirStepComes) {
  frame();
  EXPECT_TRUE(h.path("Group1/Shampoo")->get<eng::Collider2D>()->enabled());
  EXPECT_FALSE(h.path("Group1/Sponge")->get<eng::Collider2D>()->enabled());
  // Dragging the sponge before its step does nothing: it stays home.
  h.press({3.7f, 0.9f});
  h.step();
  h.moveTo({0, 0});
  h.step(10);
  EXPECT_NEAR(h.path("Group1/Sponge")->worldPosition().x, 3.7f, 1e-4);
  h.release();
  h.step();
}

}  // namespace
