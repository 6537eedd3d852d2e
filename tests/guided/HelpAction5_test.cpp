/*
 * Runs the spot-marking task in a small scene whose tool starts at the origin, already over a spot
 * placed there. A test first loads its spots and hints, then advances in frames of 0.02 s and
 * checks names, sprites, hints and completion. Spots elsewhere are reached by moving the tool
 * directly.
 */
#include "play/guided/HelpAction5.h"

#include <gtest/gtest.h>

#include "HintPathScene.h"
#include "support/Harness.h"

namespace {

using test::kMarking;

class HelpAction5Test : public ::testing::Test {
 protected:
  test::Harness h;
  HelpAction5* task = nullptr;

  void load(const std::vector<test::Spot>& spots, const std::string& helps) {
    h.loadJson(test::hintScene(kMarking, spots, helps));
    task = h.find("Tool")->get<HelpAction5>();
  }
  std::string spriteOf(const std::string& path) { return h.path(path)->get<eng::SpriteRenderer>()->sprite->name; }
};

TEST_F(HelpAction5Test, ATouchMarksTheSpotAtOnceAndTheTaskCompletesInTheFrameOfTheLastRetag) {
  load({{"obj2"}}, R"([null, "Hint2"])");
  // Kept from before the step: the touch renames the spot, so a later search for "obj2" would miss
  // it.
  auto* spot = h.find("obj2");
  h.step(1, 0.02f);  // one physics step
  EXPECT_EQ(spot->name(), "objHelp2");
  EXPECT_EQ(spot->tag(), "objHelp");
  EXPECT_EQ(spot->get<eng::SpriteRenderer>()->sprite->name, "art/star.svg");
  // A search by path also finds hidden objects, so null means the hint is gone, not merely
  // inactive.
  EXPECT_EQ(h.path("Hint2"), nullptr);
  // No "obj" is left in this very frame.
  EXPECT_EQ(h.playsOn("BGScreen"), std::vector<std::string>{"praise1"});
  EXPECT_EQ(test::countNamed(h.world, "Sparkle"), 1);
  EXPECT_FALSE(task->checking());
  EXPECT_FALSE(h.find("Tool")->get<eng::Collider2D>()->enabled());

  // 54 frames of 0.02 s make 1.08 s, just short of the 1.1 s delay.
  h.step(54, 0.02f);
  EXPECT_EQ(h.find("Shown"), nullptr);
  h.step(1, 0.02f);  // 1.1 s after completion
  EXPECT_NE(h.find("Shown"), nullptr);
  EXPECT_NE(h.find("Tool"), nullptr) << "HelpAction5 stays";
  EXPECT_NE(h.find("Tool")->get<HelpAction5>(), nullptr);

  // A handled spot counts no more: touching it again changes nothing.
  h.sounds.clear();
  h.find("Tool")->setWorldPosition({0, 0, 0});
  // Completion switched the collider off; without this the tool could touch nothing and the checks
  // below would prove little.
  h.find("Tool")->get<eng::Collider2D>()->setEnabled(true);
  h.step(120, 0.02f);
  EXPECT_EQ(spot->name(), "objHelp2");
  EXPECT_FALSE(task->checking());
  EXPECT_TRUE(h.playsOn("BGScreen").empty());
  EXPECT_EQ(test::countNamed(h.world, "Sparkle"), 0);
}

TEST_F(HelpAction5Test, EachSpotIsHandledOnceAndTheLastOneCompletes) {
  // The boxes reach 0.3 + 0.2 = 0.5 from centre to centre, so obj3 at x = 2 stays untouched until
  // the tool moves.
  load({{"obj1"}, {"obj3", 2, 0}}, R"(["Hint1", null, "Hint3"])");
  auto* tool = h.find("Tool");
  h.step(3, 0.02f);
  EXPECT_NE(h.find("objHelp1"), nullptr);
  EXPECT_TRUE(task->checking());
  EXPECT_TRUE(h.playsOn("BGScreen").empty()) << "obj3 still counts";
  tool->setWorldPosition({2, 0, 0});
  h.step(1, 0.02f);
  EXPECT_NE(h.find("objHelp3"), nullptr);
  EXPECT_EQ(h.find("Hint3"), nullptr);
  EXPECT_EQ(h.playsOn("BGScreen").size(), 1u);
  EXPECT_EQ(spriteOf("objHelp1"), "art/star.svg");
  EXPECT_EQ(spriteOf("objHelp3"), "art/star.svg");
}

}  // namespace
