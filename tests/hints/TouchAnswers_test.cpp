// An answer to every touch, through the real frame loop: what a press on the puppy, on a thing that is
// not live yet, on a live tool and on nothing gets within six frames, and that mashing stays calm.
#include "play/hints/TouchAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/Harness.h"

using eng::Vec2;

namespace {

// The puppy's own collider is off (a passive step); a plain drop zone lies over it, as in the levels.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Background", "components": [{"type": "SpriteRenderer", "sprite": "art/play0_garden_bg.svg"}]},
  {"name": "Answers", "components": [
    {"type": "AudioSource"}, {"type": "AudioSource"},
    {"type": "TouchAnswers", "puppies": ["PuppyWrap", "Group/PuppyWrap"], "items": ["ItemWrap", "ToolWrap", "ButtonWrap", "JarWrap"],
     "dimmed": ["ButtonWrap"], "passive": ["Place"], "success": "Success", "giggles": ["sounds/giggle1.wav", "sounds/giggle2.wav"],
     "notYet": "sounds/not_yet.wav", "sparkleSound": "sounds/tink.wav", "sparkle": "templates/TapSparkle.json",
     "hearts": "templates/PokeHearts.json"}]},
  {"name": "PuppyWrap", "children": [
    {"name": "Puppy", "position": [-1, -0.5], "components": [
      {"type": "SpriteRenderer", "sprite": "art/puppy.svg", "sortingOrder": 2},
      {"type": "BoxCollider2D", "size": [2.6, 3], "enabled": false},
      {"type": "ActiveToPlay"}]}]},
  {"name": "PuppyTarget", "position": [-1, -0.5], "components": [{"type": "BoxCollider2D", "size": [2.4, 2.8]}]},
  {"name": "Group", "components": [{"type": "TweenManager", "posNew": [10, 0]}], "children": [
    {"name": "PuppyWrap", "children": [
      {"name": "Mud", "position": [-1, -0.5], "components": [{"type": "SpriteRenderer", "sprite": "art/mud.svg", "sortingOrder": 5}]}]}]},
  {"name": "Place", "position": [0, 2], "components": [
    {"type": "SpriteRenderer", "sprite": "art/play4_bow.svg", "sortingOrder": 5},
    {"type": "BoxCollider2D", "size": [1.2, 0.9]}, {"type": "ItemFind"}]},
  {"name": "ItemWrap", "children": [
    {"name": "Item", "position": [2, 1.5], "rotation": 20, "components": [
      {"type": "SpriteRenderer", "sprite": "art/play4_comb.svg", "sortingOrder": 10},
      {"type": "BoxCollider2D", "size": [1.2, 0.8], "enabled": false},
      {"type": "DropItem", "positionDefaultToUse": [2, 1.5]}]}]},
  {"name": "ToolWrap", "children": [
    {"name": "Tool", "position": [3.5, -1.5], "components": [
      {"type": "SpriteRenderer", "sprite": "art/sponge.svg", "sortingOrder": 10},
      {"type": "BoxCollider2D", "size": [1.4, 1.1]},
      {"type": "DropItem", "positionDefaultToUse": [3.5, -1.5]}]}]},
  {"name": "ButtonWrap", "children": [
    {"name": "Button", "position": [3.5, 1.5], "components": [
      {"type": "SpriteRenderer", "sprite": "art/play7_btn_ball.svg", "sortingOrder": 20, "color": [1, 0.9, 0.8, 1]},
      {"type": "CircleCollider2D", "radius": 0.7, "enabled": false},
      {"type": "TweenPress2", "timeEff": 0.08}]}]},
  {"name": "JarWrap", "children": [
    {"name": "Jar", "position": [-3.5, -2], "components": [
      {"type": "SpriteRenderer", "sprite": "art/play3_treat_jar.svg", "sortingOrder": 10},
      {"type": "BoxCollider2D", "size": [1.2, 1.2]}, {"type": "ActionObject"}]}]},
  {"name": "Knob", "position": [-3.5, 2], "components": [
    {"type": "SpriteRenderer", "sprite": "art/btn_home.svg", "sortingOrder": 40},
    {"type": "CircleCollider2D", "radius": 0.5}, {"type": "TweenPress2", "timeEff": 0.08}]},
  {"name": "Success", "active": false}
]})";

struct TouchAnswersTest : ::testing::Test {
  void SetUp() override {
    h.loadJson(kScene);
    h.step();
  }
  std::vector<std::string> said() { return h.playsOn("Answers"); }
  // The wrapper's transform, or the object's own, as one comparable value.
  static std::vector<float> transformOf(eng::GameObject* o) {
    auto p = o->localPosition(), s = o->localScale(), e = o->localEuler();
    return {p.x, p.y, s.x, s.y, e.z};
  }
  test::Harness h;
};

struct Press {
  const char* name;
  Vec2 at;
  const char* sound;               // the answer's sound ("" for none of ours)
  std::vector<std::string> moves;  // the wrappers that move
  bool sparkle;
};

void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }

class PressTest : public TouchAnswersTest, public ::testing::WithParamInterface<Press> {};

TEST_P(PressTest, EachTouchGetsItsAnswerWithinSixFrames) {
  const Press& p = GetParam();
  std::map<std::string, std::vector<float>> before;
  const std::vector<std::string> wrappers = {"PuppyWrap", "Group/PuppyWrap", "ItemWrap", "ButtonWrap", "JarWrap"};
  for (const std::string& o : wrappers) before[o] = transformOf(h.path(o));
  for (const char* o : {"PuppyWrap/Puppy", "ItemWrap/Item"}) before[o] = transformOf(h.path(o));
  h.press(p.at);
  h.step(6);
  const auto sounds = said();
  EXPECT_EQ(sounds, *p.sound ? std::vector<std::string>{p.sound} : std::vector<std::string>{});
  for (const std::string& o : wrappers) {
    const bool moves = std::find(p.moves.begin(), p.moves.end(), o) != p.moves.end();
    EXPECT_EQ(transformOf(h.path(o)) != before[o], moves) << o;
  }
  // The game's own objects under the wrappers keep their transforms, and passive colliders stay off.
  EXPECT_EQ(transformOf(h.path("PuppyWrap/Puppy")), before["PuppyWrap/Puppy"]);
  EXPECT_EQ(transformOf(h.path("ItemWrap/Item")), before["ItemWrap/Item"]);
  for (const char* o : {"PuppyWrap/Puppy", "ItemWrap/Item", "ButtonWrap/Button"})
    EXPECT_FALSE(h.path(o)->get<eng::Collider2D>()->enabled()) << o;
  // A poke of the puppy leaves hearts at the finger, a tap on nothing a sparkle.
  EXPECT_EQ(h.find("PokeHearts") != nullptr, std::string(p.name) == "Puppy");
  auto* spark = h.find("TapSparkle");
  EXPECT_EQ(spark != nullptr, p.sparkle);
  if (spark) {
    EXPECT_NEAR(spark->worldPosition().x, p.at.x, 1e-4);
    EXPECT_NEAR(spark->worldPosition().y, p.at.y, 1e-4);
  }
  h.release();
  h.step(60);
  // Every move ends where it began.
  for (const std::string& o : wrappers) EXPECT_EQ(transformOf(h.path(o)), before[o]) << o;
}

// The puppy's layers in another group bounce with it; a drop target that takes no press is nothing.
INSTANTIATE_TEST_SUITE_P(Presses, PressTest,
                         ::testing::Values(Press{"Puppy", {-1, 0}, "giggle1", {"PuppyWrap", "Group/PuppyWrap"}, false},
                                           Press{"ItemNotLive", {2, 1.5f}, "not_yet", {"ItemWrap"}, false},
                                           Press{"ButtonNotLive", {3.5f, 1.5f}, "not_yet", {"ButtonWrap"}, false},
                                           Press{"LiveTool", {3.5f, -1.5f}, "", {}, false},
                                           // A tap step turns its collider off as it takes the press.
                                           Press{"LiveTapStep", {-3.5f, -2}, "", {}, false},
                                           Press{"Nothing", {1, -2.2f}, "tink", {}, true},
                                           Press{"PassiveTarget", {0, 2}, "tink", {}, true},
                                           // It acts on the release: until then, a quiet sparkle.
                                           Press{"LiveButton", {-3.5f, 2}, "", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchAnswersTest, MashingThePuppyKeepsItBouncingButGigglesOnlyNowAndThen) {
  const auto rest = transformOf(h.path("PuppyWrap"));
  int still = 0;
  auto last = rest;
  for (int i = 0; i < 120; ++i) {  // two seconds of a press every other frame
    if (i % 2 == 0)
      h.press({-1, 0});
    else
      h.release();
    h.step();
    const auto now = transformOf(h.path("PuppyWrap"));
    still += now == last;
    last = now;
  }
  EXPECT_LE(still, 6) << "the puppy keeps moving while it is poked";
  const auto sounds = said();
  EXPECT_GE(sounds.size(), 2u);
  EXPECT_LE(sounds.size(), 3u) << "a giggle at most every 0.7 s";
  EXPECT_EQ(sounds[0], "giggle1");
  EXPECT_EQ(sounds[1], "giggle2");
  h.release();
  h.step(60);
  EXPECT_EQ(transformOf(h.path("PuppyWrap")), rest);
}

TEST_F(TouchAnswersTest, MashingNothingLeavesAFewSparklesNotAFlood) {
  for (int i = 0; i < 40; ++i) {
    if (i % 2 == 0)
      h.press({1 + 0.05f * i, -2.2f});
    else
      h.release();
    h.step();
  }
  int sparkles = 0;
  h.world.forEachObject([&](eng::GameObject& o) { sparkles += o.name() == "TapSparkle" && !o.pendingRemoval(); });
  EXPECT_LE(sparkles, TouchAnswers::kMaxSparkles);
  EXPECT_GE(sparkles, 3);
  EXPECT_LE(said().size(), 4u) << "the tink at most every 0.2 s";
}

TEST_F(TouchAnswersTest, OnTheSuccessDisplayThePuppyBouncesForJoy) {
  auto hop = [&] {
    float top = 0;
    for (int i = 0; i < 60; ++i) {
      h.step();
      top = std::max(top, h.path("PuppyWrap")->localPosition().y);
    }
    return top;
  };
  h.press({-1, 0});
  const float plain = hop();
  h.release();
  h.step(60);
  h.path("Success")->setActive(true);
  h.press({-1, 0});
  const float happy = hop();
  EXPECT_GT(plain, 0.05f);
  EXPECT_GT(happy, plain * 1.5f);
}

TEST_F(TouchAnswersTest, AButtonLooksInactiveUntilItIsLive) {
  auto* button = h.path("ButtonWrap/Button");
  const eng::Color own{1, 0.9f, 0.8f, 1};
  EXPECT_NEAR(button->get<eng::SpriteRenderer>()->color.r, own.r * TouchAnswers::kDim, 1e-6);
  EXPECT_NEAR(button->get<eng::SpriteRenderer>()->color.a, own.a * TouchAnswers::kDimAlpha, 1e-6);
  button->get<eng::Collider2D>()->setEnabled(true);
  h.step();
  EXPECT_EQ(button->get<eng::SpriteRenderer>()->color, own);
  // Live, a tap on it is the button's own business (it acts on the release): meanwhile it sinks a
  // little under the finger, in its wrapper, and comes back up when the finger lifts.
  h.press({3.5f, 1.5f});
  h.step(6);
  EXPECT_TRUE(said().empty());
  EXPECT_NEAR(h.path("ButtonWrap")->localScale().x, TouchAnswers::kHeld, 1e-6);
  EXPECT_EQ(button->localScale(), (eng::Vec3{1, 1, 1}));
  h.step(30);
  EXPECT_NEAR(h.path("ButtonWrap")->localScale().x, TouchAnswers::kHeld, 1e-6);
  h.release();
  h.step(10);
  EXPECT_EQ(h.path("ButtonWrap")->localScale(), (eng::Vec3{1, 1, 1}));
  EXPECT_EQ(h.path("ButtonWrap")->localPosition(), (eng::Vec3{0, 0, 0}));
}

TEST_F(TouchAnswersTest, WithTheSoundOffTheAnswersAreSeenNotHeard) {
  h.prefs.setInt("IsSound", 1);
  const auto rest = transformOf(h.path("PuppyWrap"));
  h.tap({-1, 0});
  EXPECT_NE(transformOf(h.path("PuppyWrap")), rest);
  for (Vec2 p : {Vec2{2, 1.5f}, Vec2{1, -2.2f}}) {
    h.step(30);
    h.tap(p);
  }
  EXPECT_NE(h.find("TapSparkle"), nullptr);
  EXPECT_TRUE(said().empty());
}

TEST_F(TouchAnswersTest, NothingAnswersWhileTheGameIsPaused) {
  h.world.setTimeScale(0);
  for (Vec2 p : {Vec2{-1, 0}, Vec2{2, 1.5f}, Vec2{1, -2.2f}}) {
    h.tap(p);
    h.step(6);
  }
  EXPECT_TRUE(said().empty());
  EXPECT_EQ(h.find("TapSparkle"), nullptr);
}

}  // namespace
