/*
 * Drags a tool whose brush part pops bubbles, and checks when the next step begins and what is
 * left alone. Contact marks a bubble and sets the tool's Check flag; once that flag is set and no
 * bubble remains, the following unpaused frame plays the finish sound, shows one effect, removes
 * both hints and enables Step. The tests watch that order one frame at a time.
 */
#include "play/paint/ClearBubble.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "play/paint/SoapDestroy.h"
#include "support/Harness.h"

namespace {

class BubbleSoundProbe : public eng::Component {
 public:
  void PlayAudioFinishAction() { eng::Log::line("BGScreen finish"); }
};

}  // namespace

ENG_COMPONENT(BubbleSoundProbe) { b.method("PlayAudioFinishAction", &BubbleSoundProbe::PlayAudioFinishAction); }

namespace {

const eng::Vec2 kHome{-4, 0};

// Two bubbles under one touch; the tool's scrubbing part is a child of the tool.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [{"type": "BubbleSoundProbe"}]},
  {"name": "Tool", "position": [-4, 0], "components": [
    {"type": "BoxCollider2D", "size": [0.8, 0.8]},
    {"type": "DropItem", "positionDefaultToUse": [-4, 0], "Help1": "Hint1", "Help2": "Hint2"}],
   "children": [{"name": "Brush", "components": [
    {"type": "BoxCollider2D", "size": [1.2, 0.6]},
    {"type": "ClearBubble", "Parent": "Tool", "NextItem": "Step", "TransformEff": "EffAt",
     "eff": "drag_effect.json"}]}]},
  {"name": "Hint1"}, {"name": "Hint2", "active": false},
  {"name": "EffAt", "position": [1, 2]},
  {"name": "Step", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]},
  {"name": "Bubbles", "children": [
    {"name": "B1", "tag": "Soap", "position": [2.2, 0], "components": [
      {"type": "SoapDestroy"}, {"type": "CircleCollider2D", "radius": 0.2}]},
    {"name": "B2", "tag": "Soap", "position": [1.8, 0], "scale": [0.9, 0.9], "components": [
      {"type": "SoapDestroy"}, {"type": "CircleCollider2D", "radius": 0.2}]}]}
]})";

struct ClearBubbleTest : ::testing::Test {
  test::Harness h;
  ClearBubble* tool = nullptr;

  void SetUp() override {
    h.loadJson(kScene);
    tool = h.path("Tool/Brush")->get<ClearBubble>();
    h.step();
  }
  bool nextLive() { return h.find("Step")->get<eng::Collider2D>()->enabled(); }
  int effects() {
    int n = 0;
    h.world.forEachObject([&](eng::GameObject& o) { n += o.name() == "DragEffect"; });
    return n;
  }
};

TEST_F(ClearBubbleTest, PopsTheBubblesAndStartsTheNextStepTheFrameAfterTheLastWithoutSendingTheToolHome) {
  h.press(kHome);
  h.step();
  // At x = 2 the brush spans 1.4 to 2.6 and so touches both bubbles, B1 at 2.0 to 2.4 and B2,
  // scaled by 0.9, at 1.62 to 1.98.
  h.moveTo({2, 0});
  int frame = 0;
  while ((h.find("B1") || h.find("B2")) && frame < 120) {
    h.step();
    ++frame;
    EXPECT_FALSE(nextLive()) << "frame " << frame;
  }
  // Both bubbles are gone but the step has not yet ended: Check is still set, and the search that
  // finds none left comes in the next frame.
  ASSERT_EQ(h.find("B1"), nullptr);
  ASSERT_EQ(h.find("B2"), nullptr);
  EXPECT_TRUE(tool->Check);
  EXPECT_EQ(h.logCount("BGScreen finish"), 0);

  h.step();
  EXPECT_TRUE(nextLive());
  EXPECT_FALSE(tool->Check);
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
  ASSERT_EQ(effects(), 1);
  h.world.forEachObject([&](eng::GameObject& o) {
    if (o.name() == "DragEffect") {
      // The effect stands at EffAt, named by TransformEff, and not at the brush.
      EXPECT_EQ(o.worldPosition(), (eng::Vec3{1, 2, 0}));
    }
  });
  h.step();
  EXPECT_EQ(h.find("Hint1"), nullptr);
  // path also returns inactive objects, so null shows that Hint2, authored inactive, was destroyed
  // and not just hidden.
  EXPECT_EQ(h.path("Hint2"), nullptr);
  // The child still holds the tool: it follows the finger until the release.
  EXPECT_TRUE(h.find("Tool")->get<DropItem>()->isMoving());
  h.moveTo({1, 1});
  h.step(30);
  EXPECT_NEAR(h.find("Tool")->worldPosition().x, 1, 1e-4);
  EXPECT_NEAR(h.find("Tool")->worldPosition().y, 1, 1e-4);
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
  EXPECT_EQ(effects(), 1);
}

TEST_F(ClearBubbleTest, NeverCompletesBeforeTheFirstTouchEvenWithNoBubbleLeft) {
  // A scene without bubbles must not count as done by itself: Check is still false, so a second
  // passes without any result until the test sets the flag by hand.
  h.world.destroy(h.find("Bubbles"));
  h.run(1);
  EXPECT_FALSE(nextLive());
  EXPECT_EQ(h.logCount("BGScreen finish"), 0);
  EXPECT_NE(h.find("Hint1"), nullptr);

  // Once set, the test waits for the pause to end.
  tool->Check = true;
  h.world.setTimeScale(0);
  h.step(5);
  EXPECT_FALSE(nextLive());
  h.world.setTimeScale(1);
  h.step();
  EXPECT_TRUE(nextLive());
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
}

TEST_F(ClearBubbleTest, TheEndOfATouchUnmarksTheBubble) {
  auto* soap = h.find("B1")->get<SoapDestroy>();
  soap->setEnabled(false);  // keeps the mark where the test can see it
  // The brush reaches down to y = 0.1 and the bubble up to 0.2, so they overlap without the two
  // centres meeting.
  h.find("Tool")->setWorldPosition({2.2f, 0.4f, 0});
  h.step(3);
  EXPECT_TRUE(soap->IsDestroy);
  EXPECT_TRUE(tool->Check);
  h.find("Tool")->setWorldPosition({kHome.x, kHome.y, 0});
  h.step(3);
  EXPECT_FALSE(soap->IsDestroy);
}

}  // namespace
