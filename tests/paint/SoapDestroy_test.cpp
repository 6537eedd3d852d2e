/*
 * Runs a small JSON scene through the test harness and checks when a bubble shrinks and when it is
 * removed. The fixture loads the scene afresh for each test, with the tool three units from the
 * bubble. A test moves the tool onto the bubble, sets the IsDestroy flag by hand or sends a
 * message, then steps frames and reads the result.
 */
#include "play/paint/SoapDestroy.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Tool", "position": [-3, 0], "components": [
    {"type": "CircleCollider2D", "radius": 0.3}, {"type": "ClearBubble"}]},
  {"name": "Bubble", "tag": "Soap", "position": [0, 0], "scale": [1, 0.9, 3], "components": [
    {"type": "SoapDestroy"}, {"type": "CircleCollider2D", "radius": 0.3}]}
]})";

struct SoapDestroyTest : ::testing::Test {
  test::Harness h;
  eng::GameObject* bubble = nullptr;
  SoapDestroy* soap = nullptr;

  void SetUp() override {
    h.loadJson(kScene);
    bubble = h.find("Bubble");
    soap = bubble->get<SoapDestroy>();
  }
  void touch() { h.find("Tool")->setWorldPosition({0, 0, 0}); }
};

TEST_F(SoapDestroyTest, ShrinksOncePerTouchedFrameHoweverManyStepsReportedIt) {
  touch();
  h.step(1, 0.1f);  // five physics steps
  // The z scale starts at 3 and must end at 1, so a shrink sets z outright instead of lowering it.
  EXPECT_EQ(bubble->localScale(), (eng::Vec3{1.0f - 0.015f, 0.9f - 0.015f, 1}));
  EXPECT_FALSE(soap->IsDestroy);
  h.step(1, 0.1f);
  EXPECT_EQ(bubble->localScale().x, 1.0f - 0.015f - 0.015f);
}

TEST_F(SoapDestroyTest, AFrameWithoutAPhysicsStepShrinksNothing) {
  touch();
  h.step();  // 1/60 s: no step is due yet
  EXPECT_EQ(bubble->localScale(), (eng::Vec3{1, 0.9f, 3}));
  // The two frames add up to about 0.033 s, past the 0.02 s physics step, so the contact is now
  // reported.
  h.step();
  EXPECT_EQ(bubble->localScale().x, 0.985f);
}

TEST_F(SoapDestroyTest, APauseHoldsTheShrinkUntilTheGameGoesOn) {
  h.step();
  // The tool stays at x = -3 here, so this flag alone causes the shrink.
  soap->IsDestroy = true;
  h.world.setTimeScale(0);
  h.step(10);
  EXPECT_EQ(bubble->localScale().x, 1.0f);
  EXPECT_TRUE(soap->IsDestroy);
  h.world.setTimeScale(1);
  h.step();
  EXPECT_EQ(bubble->localScale().x, 0.985f);
  EXPECT_FALSE(soap->IsDestroy);
}

TEST_F(SoapDestroyTest, KillParticlesByNameRemovesTheBubbleAtTheFrameEnd) {
  h.step();
  EXPECT_TRUE(bubble->sendMessage("KillParticles"));
  EXPECT_NE(h.find("Bubble"), nullptr);
  h.step();
  EXPECT_EQ(h.find("Bubble"), nullptr);
}

}  // namespace
