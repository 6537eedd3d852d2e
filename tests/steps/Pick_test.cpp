/*
 * Taps an object that carries Pick beside a disabled DropItem, and checks that one full tap turns
 * it into a finished, draggable item while a broken-off or paused gesture leaves it alone. The
 * fixture loads the scene and steps once before each test; untouched() joins the starting
 * conditions into one check for the refused gestures.
 */
#include "play/steps/Pick.h"

#include <gtest/gtest.h>

#include "play/drag/DropItem.h"
#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BG", "components": [{"type": "FakeSound"}]},
  {"name": "Bow", "position": [1, 1], "components": [
    {"type": "SpriteRenderer", "sprite": "art/bubble.svg"},
    {"type": "BoxCollider2D"},
    {"type": "DropItem", "enabled": false, "positionDefaultToUse": [1, 1]},
    {"type": "Pick", "imgDone": "art/star.svg"}]}
]})";

struct PickTest : ::testing::Test {
  void SetUp() override {
    h.loadJson(kScene);
    h.step();
    bow = h.find("Bow");
  }
  std::string picture() { return bow->get<SpriteRenderer>()->sprite->name; }
  bool untouched() {
    return picture() == "art/bubble.svg" && !bow->get<DropItem>()->enabled() && bow->get<Pick>() &&
           test::clicksOn(h.find("BG")) == 0;
  }
  test::Harness h;
  GameObject* bow = nullptr;
};

TEST_F(PickTest, ATapFinishesTheObjectMakesItDraggableAndPickGoes) {
  h.tap({1, 1});
  EXPECT_EQ(picture(), "art/star.svg");
  EXPECT_TRUE(bow->get<DropItem>()->enabled());
  EXPECT_EQ(test::clicksOn(h.find("BG")), 1);
  EXPECT_EQ(bow->get<Pick>(), nullptr);
  EXPECT_NE(h.find("Bow"), nullptr);

  // A second tap is the draggable item's (it clicks at pick-up), not Pick's.
  bow->get<SpriteRenderer>()->sprite = nullptr;
  // With the sprite cleared, another pick would put art/star.svg back, so a sprite that stays null
  // shows that Pick no longer acts.
  h.tap({1, 1});
  EXPECT_EQ(bow->get<SpriteRenderer>()->sprite, nullptr);
}

TEST_F(PickTest, APressThatEndsOutsideOrATapWhilePausedDoesNothing) {
  h.press({1, 1});
  h.step();
  h.moveTo({-3, -2});
  h.step();
  h.release();
  h.step();
  EXPECT_TRUE(untouched());

  h.world.setTimeScale(0);
  h.tap({1, 1});
  EXPECT_TRUE(untouched());
  h.world.setTimeScale(1);
  // The same object still takes a tap once time runs, so neither refused gesture used it up.
  h.tap({1, 1});
  EXPECT_EQ(picture(), "art/star.svg");
}

}  // namespace
