// Every level carries its help and its answers: left alone at its start, a level shows its first step
// with the ghost hand; on its success display the child can keep poking the puppy.
#include <gtest/gtest.h>

#include "play/hints/GhostHand.h"
#include "play/hints/TouchAnswers.h"
#include "support/Harness.h"

namespace {

class LevelHelp : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    level = "Play" + std::to_string(GetParam());
    h.load(level);
    h.step();
  }
  std::string level;
  test::Harness h;
};

TEST_P(LevelHelp, LeftAloneTheFirstStepIsShownByTheGhostHand) {
  // Play6 narrates its card for a few seconds before its first step.
  ASSERT_TRUE(h.runUntil([&] { return h.path("Ghost/Hand")->activeInScene(); }, 16)) << level;
  auto* ghost = h.path("Ghost")->get<GhostHand>();
  ASSERT_NE(ghost->running(), nullptr);
  // The hand shows the step whose tool is live.
  eng::GameObject* tool = ghost->running()->toolObject();
  EXPECT_TRUE(tool->activeInScene()) << tool->path();
}

// The back key's quit dialog pauses the game: the help stands where it is until the dialog closes.
TEST_P(LevelHelp, TheHelpStandsStillUnderTheQuitDialog) {
  ASSERT_TRUE(h.runUntil([&] { return h.path("Ghost/Hand")->activeInScene(); }, 16)) << level;
  h.step(50);  // on its way
  auto* hand = h.path("Ghost/Hand");
  const eng::Vec3 at = hand->worldPosition();
  h.back();
  h.step();
  ASSERT_TRUE(h.path("DialogQuit")->activeInScene());
  h.step(5 * 60);
  EXPECT_TRUE(hand->activeInScene());
  EXPECT_EQ(hand->worldPosition(), at);
  h.back();
  h.step(10);
  EXPECT_FALSE(h.path("DialogQuit")->activeInScene());
  EXPECT_NE(hand->worldPosition(), at);
}

TEST_P(LevelHelp, OnTheSuccessDisplayThePuppyStillGigglesAndBounces) {
  h.path("Control")->sendMessage("SuccessScreen");
  h.step(90);
  auto* answers = h.path("Answers")->get<TouchAnswers>();
  eng::GameObject* wrap = nullptr;
  for (auto& w : answers->puppies)
    if (w && w->activeInScene()) wrap = w.get();
  ASSERT_NE(wrap, nullptr);
  auto pics = hints::drawnPictures(*wrap);
  ASSERT_FALSE(pics.empty());
  const eng::Vec2 at = hints::pictureBox(*pics.front()).centre();
  const eng::Vec3 rest = wrap->localPosition();
  for (int poke = 0; poke < 3; ++poke) {
    h.sounds.clear();
    h.press(at);
    h.step();
    h.release();
    h.step(5);
    EXPECT_NE(wrap->localPosition(), rest) << level << " poke " << poke;
    const auto said = h.playsOn("Answers");
    if (poke == 0) {
      ASSERT_EQ(said.size(), 1u) << level;
      EXPECT_EQ(said[0].rfind("giggle", 0), 0u) << said[0];
    }
    h.step(60);
    EXPECT_TRUE(h.path("Success")->activeInScene()) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHelp, ::testing::Range(0, 9),
                         [](const auto& info) { return "Play" + std::to_string(info.param); });

}  // namespace
