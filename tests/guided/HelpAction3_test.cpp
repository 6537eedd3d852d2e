#include "play/guided/HelpAction3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HintPathScene.h"
#include "support/Harness.h"

namespace {

// The item waits at (3, -1, 0.5) with its collider off; the targets stand at (-3, 1.5) and (-1, -2),
// each with the item's picture hidden until it is reached.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [{"type": "AudioSource"},
    {"type": "SoundEffect", "audio_DoneAction": ["sounds/praise1.wav"]}]},
  {"name": "Item", "position": [3, -1, 0.5], "components": [
    {"type": "SpriteRenderer", "sprite": "art/star.svg"},
    {"type": "BoxCollider2D", "size": [0.8, 0.8], "enabled": false},
    {"type": "HelpAction3", "HelpBegin": "HelpBegin", "HelpEnd1": "HelpEnd1", "HelpEnd2": "HelpEnd2",
     "Target1": "Target1", "Target2": "Target2", "firework": "templates/Sparkle.json"}]},
  {"name": "Target1", "position": [-3, 1.5], "components": [
    {"type": "SpriteRenderer", "sprite": "art/star.svg", "enabled": false},
    {"type": "BoxCollider2D", "size": [0.8, 0.8]}]},
  {"name": "Target2", "position": [-1, -2], "components": [
    {"type": "SpriteRenderer", "sprite": "art/star.svg", "enabled": false},
    {"type": "BoxCollider2D", "size": [0.8, 0.8]}]},
  {"name": "HelpBegin"},
  {"name": "HelpEnd1", "active": false},
  {"name": "HelpEnd2", "active": false}
]})";

const eng::Vec2 kHome{3, -1};

// The pointer reaches the world through screen pixels, so its point is exact to a few millionths.
::testing::AssertionResult at(eng::Vec3 p, eng::Vec3 want) {
  if (std::abs(p.x - want.x) < 1e-4f && std::abs(p.y - want.y) < 1e-4f && p.z == want.z)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << ", " << p.z << ")";
}
const eng::Vec2 kTarget1{-3, 1.5f};
const eng::Vec2 kTarget2{-1, -2};

class HelpAction3Test : public ::testing::Test {
 protected:
  test::Harness h;
  HelpAction3* item = nullptr;
  eng::GameObject* object = nullptr;
  uint64_t reachedFrame = 0;  // the frame in which the last attempt reached a target

  void SetUp() override {
    h.loadJson(kScene);
    object = h.find("Item");
    item = object->get<HelpAction3>();
    h.moveTo({0, -2});
    h.step();
  }
  eng::Collider2D* collider() { return object->get<eng::Collider2D>(); }
  /// The scene makes the item live (its step's activation enables the collider); the child presses
  /// on it at home and carries it to `to` over a few frames.
  void attempt(eng::Vec2 to) {
    const int before = item->FinishAction1 + item->FinishAction2;
    reachedFrame = 0;
    collider()->setEnabled(true);
    h.press(kHome);
    h.step();
    for (int i = 1; i <= 13; ++i) {
      const float f = std::min(i, 10) / 10.0f;
      h.moveTo({kHome.x + (to.x - kHome.x) * f, kHome.y + (to.y - kHome.y) * f});
      h.step();
      if (!reachedFrame && item->FinishAction1 + item->FinishAction2 > before) reachedFrame = h.world.frameCount();
    }
  }
  bool shows(const char* target) { return h.find(target)->get<eng::SpriteRenderer>()->enabled(); }
  bool atHome() { return object->worldPosition() == eng::Vec3{kHome.x, kHome.y, 0.5f}; }
};

TEST_F(HelpAction3Test, WhileLiveItFollowsThePointerPressedOrNotAndKeepsItsZ) {
  EXPECT_EQ(item->home(), (eng::Vec3{3, -1, 0.5f}));
  h.step(5);
  EXPECT_TRUE(atHome()) << "a waiting item stays home";
  collider()->setEnabled(true);
  h.step();
  EXPECT_TRUE(at(object->worldPosition(), {0, -2, 0.5f}));
  // The pointer was not on the item when it jumped; now it is, so the target hints show.
  EXPECT_NE(h.find("HelpBegin"), nullptr);
  h.step();
  EXPECT_EQ(h.find("HelpBegin"), nullptr);
  EXPECT_NE(h.find("HelpEnd1"), nullptr);
  EXPECT_NE(h.find("HelpEnd2"), nullptr);

  h.world.setTimeScale(0);
  h.moveTo({1, 1});
  h.step(3);
  EXPECT_TRUE(at(object->worldPosition(), {0, -2, 0.5f})) << "no following while paused";
  h.world.setTimeScale(1);
  h.step();
  EXPECT_TRUE(at(object->worldPosition(), {1, 1, 0.5f}));
}

struct Order {
  const char* name;
  eng::Vec2 first, second;
  const char *firstTarget, *firstHint, *secondTarget;
};
void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class HelpAction3Order : public HelpAction3Test, public ::testing::WithParamInterface<Order> {};

TEST_P(HelpAction3Order, BothTargetsInEitherOrderEndTheSameWay) {
  const Order& o = GetParam();
  attempt(o.first);
  EXPECT_TRUE(shows(o.firstTarget));
  EXPECT_FALSE(shows(o.secondTarget));
  EXPECT_TRUE(atHome());
  EXPECT_FALSE(collider()->enabled());
  EXPECT_FALSE(h.find(o.firstTarget)->get<eng::Collider2D>()->enabled()) << "a done target cannot be reached twice";
  EXPECT_EQ(h.path(o.firstHint), nullptr);
  EXPECT_EQ(h.find("HelpEnd1"), nullptr);
  EXPECT_EQ(h.find("HelpEnd2"), nullptr);
  EXPECT_NE(h.find("HelpBegin"), nullptr) << "the hint points at the item again";
  EXPECT_TRUE(h.playsOn("BGScreen").empty());
  h.release();
  h.step();
  EXPECT_TRUE(atHome()) << "the release after a target changes nothing";
  EXPECT_FALSE(collider()->enabled());

  attempt(o.second);
  EXPECT_TRUE(shows("Target1"));
  EXPECT_TRUE(shows("Target2"));
  EXPECT_TRUE(item->FinishAction1);
  EXPECT_TRUE(item->FinishAction2);
  EXPECT_TRUE(atHome());
  EXPECT_EQ(h.path("HelpEnd1"), nullptr);
  EXPECT_EQ(h.path("HelpEnd2"), nullptr);
  EXPECT_EQ(h.playsOn("BGScreen"), std::vector<std::string>{"praise1"});
  EXPECT_EQ(test::countNamed(h.world, "Sparkle"), 1);
  h.release();
  h.step();

  // The group goes 3 s after the second target.
  ASSERT_GT(reachedFrame, 0u);
  h.step(static_cast<int>(reachedFrame + 179 - h.world.frameCount()));
  EXPECT_NE(h.find("Target1"), nullptr);
  EXPECT_NE(h.find("Target2"), nullptr);
  h.step();
  EXPECT_EQ(h.path("Target1"), nullptr);
  EXPECT_EQ(h.path("Target2"), nullptr);
  EXPECT_EQ(h.playsOn("BGScreen").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(HelpAction3, HelpAction3Order,
                         ::testing::Values(Order{"FirstThenSecond", kTarget1, kTarget2, "Target1", "HelpEnd1", "Target2"},
                                           Order{"SecondThenFirst", kTarget2, kTarget1, "Target2", "HelpEnd2", "Target1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpAction3Test, ReleasingAwayFromTheTargetsSendsTheItemHomeToWait) {
  attempt({0, 1.5f});
  EXPECT_EQ(h.find("HelpBegin"), nullptr);
  EXPECT_NE(h.find("HelpEnd1"), nullptr);
  h.release();
  h.step();
  EXPECT_TRUE(atHome());
  EXPECT_EQ(h.find("HelpEnd1"), nullptr);
  EXPECT_EQ(h.find("HelpEnd2"), nullptr);
  EXPECT_NE(h.find("HelpBegin"), nullptr);
  EXPECT_FALSE(collider()->enabled());
  EXPECT_FALSE(item->FinishAction1 || item->FinishAction2);
  h.moveTo({0, 0});
  h.step(5);
  EXPECT_TRUE(atHome()) << "it waits until the scene makes it live again";
}

TEST_F(HelpAction3Test, AfterBothTargetsAReleaseOnlyBringsTheItemHome) {
  attempt(kTarget1);
  h.release();
  h.step();
  attempt(kTarget2);
  h.release();
  h.step();
  EXPECT_EQ(h.find("HelpBegin"), nullptr) << "hidden by the second attempt, not shown again";

  // Made live once more, it follows the pointer in every frame; a release (seen here during a pause,
  // which holds the following but not the release) brings it home and hides the target hints only.
  attempt({0, 1.5f});
  EXPECT_TRUE(at(object->worldPosition(), {0, 1.5f, 0.5f}));
  h.world.setTimeScale(0);
  h.release();
  h.step();
  EXPECT_TRUE(atHome());
  EXPECT_EQ(h.find("HelpBegin"), nullptr);
  EXPECT_TRUE(collider()->enabled()) << "both done: the release leaves the collider as it is";
}

}  // namespace
