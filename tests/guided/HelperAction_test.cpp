#include "play/guided/HelperAction.h"

#include <gtest/gtest.h>

#include "HintPathScene.h"
#include "play/drag/DropItem.h"
#include "support/Harness.h"

namespace {

using test::kFading;

struct FadeRate {
  const char* name;
  float dt;
};
void PrintTo(const FadeRate& r, std::ostream* os) { *os << r.name; }

class HelperActionTest : public ::testing::Test {
 protected:
  test::Harness h;
  HelperAction* task = nullptr;
  test::HintStepCounter* counter = nullptr;

  void load(const std::vector<test::Spot>& spots, const std::string& helps) {
    h.loadJson(test::hintScene(kFading, spots, helps));
    task = h.find("Tool")->get<HelperAction>();
    counter = h.find("Tool")->get<test::HintStepCounter>();
  }
  float alpha(const std::string& spot) { return h.find(spot)->get<eng::SpriteRenderer>()->color.a; }
};

class HelperActionFade : public HelperActionTest, public ::testing::WithParamInterface<FadeRate> {
 protected:
  /// Frames of the row's length until the tool has touched something in `steps` physics steps.
  void stepUntilTouched(int steps) {
    for (int i = 0; i < 200 && counter->steps < steps; ++i) h.step(1, GetParam().dt);
    ASSERT_EQ(counter->steps, steps);
  }
};

// The spot fades by 0.03 per physics step in single precision: 0.31 after 23 steps, 0.28 (at most 0.3)
// at the 24th, which removes it with its hint; the task completes in the frame after that removal.
TEST_P(HelperActionFade, ASpotGoesAtThe24thStepOfContactAndTheTaskCompletesTheFrameAfter) {
  const float dt = GetParam().dt;
  load({{"helpObj3"}}, R"([null, null, "Hint3"])");
  stepUntilTouched(1);
  EXPECT_FALSE(h.find("Hint3")) << "the hint hides while its spot is worked";
  EXPECT_NE(h.path("Hint3"), nullptr);
  EXPECT_TRUE(task->checking());

  stepUntilTouched(23);
  EXPECT_NEAR(alpha("helpObj3"), 0.31f, 1e-6);
  EXPECT_FALSE(h.find("helpObj3")->pendingRemoval());
  const auto color = h.find("helpObj3")->get<eng::SpriteRenderer>()->color;
  EXPECT_EQ((eng::Color{color.r, color.g, color.b}), (eng::Color{1, 1, 1})) << "only alpha changes";

  stepUntilTouched(24);
  EXPECT_EQ(h.path("helpObj3"), nullptr) << "removed, with its hint, at the end of the frame of step 24";
  EXPECT_EQ(h.path("Hint3"), nullptr);
  // It was still found during that frame's completion test, so the task is not done yet.
  EXPECT_TRUE(h.playsOn("BGScreen").empty());
  EXPECT_TRUE(task->checking());

  h.step(1, dt);
  EXPECT_EQ(h.playsOn("BGScreen"), std::vector<std::string>{"praise1"});
  EXPECT_EQ(test::countNamed(h.world, "Sparkle"), 1);
  EXPECT_FALSE(task->checking());
  EXPECT_FALSE(h.find("Tool")->get<eng::Collider2D>()->enabled());
  EXPECT_FALSE(h.find("Tool")->get<DropItem>()->isMoving());
  EXPECT_EQ(h.world.tweenCount(h.find("Tool")), 1u) << "the tool glides home";

  // NextGr 1.1 s after completion activates the next step and removes the task's object.
  const int frames = static_cast<int>(1.1f / dt + 0.5f);
  h.step(frames - 1, dt);
  EXPECT_EQ(h.find("Shown"), nullptr);
  h.step(1, dt);
  EXPECT_NE(h.find("Shown"), nullptr);
  EXPECT_EQ(h.path("Tool"), nullptr);
  EXPECT_EQ(h.playsOn("BGScreen").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(HelperAction, HelperActionFade,
                         ::testing::Values(FadeRate{"PhysicsFrames", 0.02f}, FadeRate{"SixtiethFrames", 1 / 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelperActionTest, MovingAwayKeepsTheReachedAlphaAndCompletionWaitsForEverySpot) {
  // Frames of one physics step each.
  load({{"helpObj1"}, {"helpObj2", 2, 0}}, R"(["Hint1", "Hint2"])");
  auto* tool = h.find("Tool");
  h.step(10, 0.02f);
  EXPECT_NEAR(alpha("helpObj1"), 0.7f, 1e-6);
  tool->setWorldPosition({-2, 0, 0});  // over nothing
  h.step(10, 0.02f);
  EXPECT_NEAR(alpha("helpObj1"), 0.7f, 1e-6);
  EXPECT_FALSE(h.find("Hint1")) << "the hint stays hidden once its spot was worked";
  EXPECT_NE(h.find("Hint2"), nullptr);

  // Finishing the second spot leaves the first: no completion.
  tool->setWorldPosition({2, 0, 0});
  h.step(30, 0.02f);
  EXPECT_EQ(h.path("helpObj2"), nullptr);
  EXPECT_TRUE(task->checking());
  EXPECT_TRUE(h.playsOn("BGScreen").empty());

  tool->setWorldPosition({0, 0, 0});
  h.step(13, 0.02f);  // 0.7 → 0.31
  ASSERT_NE(h.path("helpObj1"), nullptr);
  h.step(1, 0.02f);  // 0.28: gone at the end of the frame
  EXPECT_EQ(h.path("helpObj1"), nullptr);
  EXPECT_TRUE(h.playsOn("BGScreen").empty());
  h.step(1, 0.02f);
  EXPECT_EQ(h.playsOn("BGScreen").size(), 1u);
}

}  // namespace
