/*
 * Taps a dirty spot and follows the cleaning from the tap to what comes next. The tap turns off
 * the collider, removes the hint, moves the puppy, shows the cloth and enables the spot's
 * Animator; the event at the end of that clip then calls Finish, which clears up and opens the
 * next item. The tests run twice, with a NextItem and without one, and in the second case the
 * success display must appear instead.
 */
#include "play/paint/ObjectiveClean.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

// The spot's own clip ends the cleaning after half a second, as an authored one does.
std::string scene(bool withNext) {
  std::string s = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Puppy", "position": [-3, -1], "components": [{"type": "Animator", "clips": {
      "0": {"length": 1}, "1": {"length": 1}, "2": {"length": 1}}}]},
    {"name": "Spot", "position": [1.5, 0.5], "components": [
      {"type": "BoxCollider2D"},
      {"type": "Animator", "enabled": false, "clips": {"0": {"length": 0.5,
        "events": [{"time": 0.5, "method": "Finish"}]}}},
      {"type": "ObjectiveClean", "Help": "Hint", "Char": "Puppy", "CharPosition": [0.5, -0.5, 0],
       "NextItem": NEXT, "objectToActivate": "Cloth", "Control": "Control"}]},
    {"name": "Hint"},
    {"name": "Cloth", "active": false},
    {"name": "Step", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]},
    {"name": "Control", "components": [{"type": "Control1", "effFinish": "Success"}]},
    {"name": "Success", "active": false}
  ]})";
  // null leaves NextItem unset, which is the case that leads to the success display.
  s.replace(s.find("NEXT"), 4, withNext ? "\"Step\"" : "null");
  return s;
}

struct ObjectiveCleanTest : ::testing::TestWithParam<bool> {
  test::Harness h;
  void SetUp() override {
    h.loadJson(scene(GetParam()));
    h.step();
  }
  int puppyState() { return h.find("Puppy")->get<eng::Animator>()->getInteger("state"); }
};

TEST_P(ObjectiveCleanTest, ATapCleansOnTheSpotAndTheAnimationsEndMovesOn) {
  const bool withNext = GetParam();
  h.press({1.5f, 0.5f});
  h.step();
  eng::GameObject* spot = h.find("Spot");
  EXPECT_FALSE(spot->get<eng::Collider2D>()->enabled());
  EXPECT_EQ(h.find("Hint"), nullptr);
  EXPECT_EQ(h.find("Puppy")->worldPosition(), (eng::Vec3{0.5f, -0.5f, 0}));
  EXPECT_EQ(puppyState(), 2);
  ASSERT_NE(h.find("Cloth"), nullptr);
  EXPECT_EQ(h.find("Cloth")->worldPosition(), (eng::Vec3{1.5f, 0.5f, 0}));
  EXPECT_TRUE(spot->get<eng::Animator>()->enabled());
  h.release();
  h.step();

  // A second tap finds no collider: nothing repeats.
  h.find("Puppy")->setWorldPosition({-3, -1, 0});
  // The puppy was moved away first, so a repeated cleaning would show by bringing it back to (0.5,
  // -0.5).
  h.tap({1.5f, 0.5f});
  EXPECT_EQ(h.find("Puppy")->worldPosition(), (eng::Vec3{-3, -1, 0}));

  // The clip started with the tap and lasts 0.5 s, so this run takes it past its closing event.
  h.run(0.5f);
  EXPECT_EQ(puppyState(), 1);
  EXPECT_EQ(h.find("Cloth"), nullptr);
  EXPECT_EQ(h.find("Spot"), nullptr);
  // Exactly one of the two outcomes is expected: Step goes live or Success is shown.
  EXPECT_EQ(h.find("Step")->get<eng::Collider2D>()->enabled(), withNext);
  EXPECT_EQ(h.find("Success") != nullptr, !withNext);
}

TEST_P(ObjectiveCleanTest, ATapDuringAPauseDoesNothing) {
  h.world.setTimeScale(0);
  h.tap({1.5f, 0.5f});
  EXPECT_TRUE(h.find("Spot")->get<eng::Collider2D>()->enabled());
  EXPECT_NE(h.find("Hint"), nullptr);
  EXPECT_EQ(h.find("Cloth"), nullptr);
  EXPECT_EQ(puppyState(), 0);
}

INSTANTIATE_TEST_SUITE_P(ObjectiveClean, ObjectiveCleanTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithNextItem" : "ToTheSuccessDisplay");
});

}  // namespace
