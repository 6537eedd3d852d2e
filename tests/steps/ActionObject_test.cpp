/*
 * Drives an ActionObject through its whole step in a small scene: a press reveals the character,
 * an animation event finishes the action, and a glide then carries the character off and makes the
 * next step live. The fixture loads the scene and runs one frame before each test. Some tests
 * begin with a tap, others call the finish directly to reach the glide sooner. Progress is read
 * from colliders, removed objects, the character's sprite and the calls recorded on BGScreen.
 */
#include "play/steps/ActionObject.h"

#include <gtest/gtest.h>

#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// The authored clip of the tap object calls FinishAniamtion half a second after RunAnimation.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [{"type": "FakeSoundEffect"}]},
  {"name": "Tap", "position": [2, 1], "components": [
    {"type": "BoxCollider2D"},
    {"type": "Animator", "enabled": false, "clips": {
      "1": {"length": 0.5, "events": [{"time": 0.5, "method": "FinishAniamtion"}]}}},
    {"type": "ActionObject", "Char": "Holder/Char", "Help": "Hint", "NextItem": "Next",
     "prefab": "steps_effect.json", "img": "art/puppy_happy.svg", "objectToUse": "Old"}]},
  {"name": "Holder", "position": [1, -1], "children": [
    {"name": "Char", "active": false, "position": [3, 2], "components": [
      {"type": "SpriteRenderer", "sprite": "art/puppy.svg"}]}]},
  {"name": "Hint"},
  {"name": "Old"},
  {"name": "Next", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
]})";

struct ActionObjectTest : ::testing::Test {
  void SetUp() override {
    h.loadJson(kScene);
    h.step();
  }
  // The collider's enabled flag stands for whether the step accepts a press.
  bool tapLive() { return h.find("Tap")->get<Collider2D>()->enabled(); }
  bool nextLive() { return h.find("Next")->get<Collider2D>()->enabled(); }
  GameObject* charObject() { return h.path("Holder/Char"); }
  test::Harness h;
};

TEST_F(ActionObjectTest, PressRevealsTheCharacterOnce) {
  h.tap({2, 1});
  EXPECT_FALSE(tapLive());
  EXPECT_EQ(h.find("Hint"), nullptr);
  EXPECT_TRUE(charObject()->activeSelf());
  // Hidden again by hand, so a second press that got through would show it once more.
  charObject()->setActive(false);
  h.tap({2, 1});  // the collider is off: no second press
  EXPECT_FALSE(charObject()->activeSelf());
}

TEST_F(ActionObjectTest, PressWhilePausedChangesNothing) {
  h.world.setTimeScale(0);
  h.tap({2, 1});
  EXPECT_TRUE(tapLive());
  EXPECT_NE(h.find("Hint"), nullptr);
  EXPECT_FALSE(charObject()->activeSelf());
}

TEST_F(ActionObjectTest, AuthoredAnimationFinishesAndTheGlideAdvancesTheChain) {
  h.tap({2, 1});
  h.find("Tap")->sendMessage("RunAnimation", {}, true);
  auto* animator = h.find("Tap")->get<Animator>();
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(animator->getInteger("state"), 1);

  // The clip's event comes at 0.5 s, well within the limit of 1 s.
  ASSERT_TRUE(h.runUntil([&] { return !test::callsOn(h.find("BGScreen")).empty(); }, 1.0f));
  EXPECT_EQ(test::callsOn(h.find("BGScreen")), (std::vector<std::string>{"PlayAudioFinishAction"}));
  GameObject* effect = h.find("StepEffect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->worldPosition(), (Vec3{2, 1, 0}));
  EXPECT_EQ(charObject()->get<SpriteRenderer>()->sprite->name, "art/puppy_happy.svg");
  // Removal of Old shows after another frame.
  h.step();
  EXPECT_EQ(h.find("Old"), nullptr);

  h.run(1.3f);  // the glide is still on its way
  EXPECT_FALSE(nextLive());
  ASSERT_TRUE(h.runUntil([&] { return nextLive(); }, 0.5f));
  Vec3 end = charObject()->worldPosition();
  // These are world coordinates. The character starts at (1, -1) + (3, 2) = (4, 1), and under its
  // holder the end point is (-1.35, 0.21) locally.
  EXPECT_NEAR(end.x, -0.35f, 1e-4);
  EXPECT_NEAR(end.y, -0.79f, 1e-4);
  EXPECT_NEAR(end.z, 0.0f, 1e-4);
}

TEST_F(ActionObjectTest, EmptyImgLeavesTheCharacterWithoutASprite) {
  // The character was authored with a sprite, so a null here shows that an empty img clears it
  // instead of leaving the old one.
  h.find("Tap")->get<ActionObject>()->img = nullptr;
  h.find("Tap")->get<ActionObject>()->FinishAniamtion();
  h.step();
  EXPECT_EQ(charObject()->get<SpriteRenderer>()->sprite, nullptr);
  EXPECT_NE(h.find("StepEffect"), nullptr);  // the rest of the finish still happens
}

TEST_F(ActionObjectTest, GlideStandsStillWhilePaused) {
  h.find("Tap")->get<ActionObject>()->FinishAniamtion();
  h.run(0.5f);
  h.world.setTimeScale(0);
  Vec3 held = charObject()->worldPosition();
  // Three seconds would be more than enough to finish the glide if it ran on unscaled time.
  h.run(3);
  EXPECT_EQ(charObject()->worldPosition(), held);
  EXPECT_FALSE(nextLive());
  h.world.setTimeScale(1);
  // The glide resumes with its first 0.5 s counted, so 1.1 s more suffice.
  EXPECT_TRUE(h.runUntil([&] { return nextLive(); }, 1.1f));
}

}  // namespace
