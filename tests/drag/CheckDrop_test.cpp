/*
 * Carries a tool across a small scene with real pointer input and checks when CheckDrop ends the
 * drag. The fixture has already picked the tool up, so the tests only move the finger. Touching
 * the object named as Target shows the result, removes the tool and wakes the next step, while
 * touching another collider does none of this.
 */
#include "play/drag/CheckDrop.h"

#include <gtest/gtest.h>

#include "play/drag/DropItem.h"
#include "play/steps/ActionObject.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// Other lies halfway between Tool and Zone. Result starts inactive and TapStep starts with its
// parts disabled, so each effect of the drop shows as a change.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Tool", "position": [-3, 0], "components": [
    {"type": "BoxCollider2D", "size": [0.6, 0.6]},
    {"type": "DropItem", "positionDefaultToUse": [-3, 0]},
    {"type": "CheckDrop", "Target": "Zone", "item": "Result", "NextItem": "TapStep"}]},
  {"name": "Other", "position": [0, 0], "components": [{"type": "BoxCollider2D"}]},
  {"name": "Zone", "position": [3, 0], "components": [{"type": "BoxCollider2D"}]},
  {"name": "Result", "active": false},
  {"name": "TapStep", "position": [0, -2], "components": [
    {"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"},
    {"type": "ActionObject", "enabled": false}]}
]})";

struct CheckDropTest : ::testing::Test {
  void SetUp() override {
    h.loadJson(kScene);
    h.step();
    h.press({-3, 0});
    h.step();
  }
  // Looked up by path, which also reaches Result while it is inactive.
  bool resultShown() { return h.path("Result")->activeSelf(); }
  test::Harness h;
};

TEST_F(CheckDropTest, OtherCollidersChangeNothing) {
  h.moveTo({0, 0});
  h.run(0.5f);
  GameObject* tool = h.find("Tool");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->get<DropItem>()->isMoving());
  EXPECT_FALSE(resultShown());
  EXPECT_FALSE(h.find("TapStep")->get<Collider2D>()->enabled());
}

TEST_F(CheckDropTest, TouchingTheTargetDropsWithTheFingerStillDown) {
  h.moveTo({3, 0});
  // The item goes in the same frame the result appears, at that frame's end.
  for (int frame = 0; frame < 10 && !resultShown(); ++frame) {
    ASSERT_NE(h.find("Tool"), nullptr) << "removed before the drop";
    h.step();
  }
  ASSERT_TRUE(resultShown());
  EXPECT_EQ(h.find("Tool"), nullptr);
  EXPECT_TRUE(h.world.input().down);
  GameObject* next = h.find("TapStep");
  EXPECT_TRUE(next->get<Collider2D>()->enabled());
  EXPECT_TRUE(next->get<ActionObject>()->enabled());
}

}  // namespace
