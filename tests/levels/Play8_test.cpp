// Level 8, the finale, played end to end with the scripted input of a child: rub, paint, drag, tap.
#include <gtest/gtest.h>

#include "platform/core/BuiltinComponents.h"
#include "support/LevelPlay.h"

namespace {

struct Play8 : test::LevelPlay {
  Play8() : LevelPlay("Play8") {}
  size_t praises(const std::string& player = "BGScreen") {
    size_t n = 0;
    for (auto& clip : h.playsOn(player)) n += clip.rfind("praise", 0) == 0;
    return n;
  }
};

TEST_F(Play8, EveryActivityTheChildHasMetLeadsToTheLastSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "prompt.play8");
  EXPECT_TRUE(active("SpongeHint"));
  EXPECT_TRUE(live("Sponge"));
  EXPECT_FALSE(live("Brush"));
  EXPECT_FALSE(live("Gift"));

  ASSERT_TRUE(playUntil([&] { return live("Brush"); }, 14)) << "the mud was not rubbed off";
  EXPECT_TRUE(active("BrushHint"));
  EXPECT_EQ(praises(), 1u);
  ASSERT_TRUE(playUntil([&] { return live("Gift"); }, 12)) << "the hat was not painted in";
  EXPECT_EQ(praises(), 2u);
  ASSERT_TRUE(playUntil([&] { return h.path("Gift") == nullptr; }, 6)) << "the present never reached the puppy";
  ASSERT_TRUE(playUntil([&] { return praises("Cheer") == 1; }, 0.2f)) << "no praise for the present";
  EXPECT_TRUE(live("OpenGift"));
  ASSERT_TRUE(playUntil([&] { return active("Medal"); }, 3)) << "the present was not tapped";
  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 7)) << "the medal did not end in the success display";
  EXPECT_EQ(praises(), 3u) << "the medal is praised";
  EXPECT_EQ(h.playsOn("BGScreen").back(), "success");
  EXPECT_EQ(h.path("OpenGift")->get<eng::SpriteRenderer>()->sprite->name, "art/play8_gift_open.svg");
  EXPECT_NEAR(h.path("Medal")->worldPosition().y, -0.79f, 1e-4);  // on the puppy's chest

  // Each release logged its coverage: the mud down to 2 or less, the hat up to 99.5 or more.
  std::vector<double> coverage;
  for (auto& line : h.log())
    if (!line.empty() && line.find_first_not_of("0123456789.") == std::string::npos) coverage.push_back(std::stod(line));
  ASSERT_EQ(coverage.size(), 2u);
  EXPECT_LE(coverage[0], 2.0);
  EXPECT_GE(coverage[1], 99.5);

  // The last level has no next one: the success display goes home.
  EXPECT_EQ(h.path("Success/NextButton"), nullptr);
  h.run(0.6f);
  h.tap(h.path("Success/HomeButton")->worldPosition().xy());
  EXPECT_EQ(h.world.sceneName(), "Home");
}

TEST_F(Play8, ThePresentWaitsForTheSpongeAndTheBrush) {
  h.step();
  // Dragging the present first does nothing: it stays home and nothing opens.
  h.press({3.35f, -1.85f});
  h.step();
  h.moveTo({-0.35f, 0.0f});
  h.step(10);
  h.release();
  h.step();
  EXPECT_NEAR(h.path("Gift")->worldPosition().x, 3.35f, 1e-4);
  EXPECT_FALSE(active("OpenGift"));
}

}  // namespace
