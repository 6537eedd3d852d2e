/*
 * Moves a tool with a wiping part over spots and over an object tagged longmay, and checks what
 * contact causes and how the job ends. Spots vanish on contact, while the tagged object yields a
 * repeated effect with a cool-down. The end has two routes: a frame that finds no spot left, which
 * also plays the finish sound, or a release on the part after the last spot, which is silent.
 * Either way the part is removed and a single closing effect is expected.
 */
#include "play/paint/CreatEffect2.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "play/drag/DropItem.h"
#include "support/Harness.h"

namespace {

class WipeSoundProbe : public eng::Component {
 public:
  void PlayAudioFinishAction() { eng::Log::line("BGScreen finish"); }
};

}  // namespace

ENG_COMPONENT(WipeSoundProbe) { b.method("PlayAudioFinishAction", &WipeSoundProbe::PlayAudioFinishAction); }

namespace {

const eng::Vec2 kHome{-4, 0};

// The wiping part is drawn above the tool, so a press on it goes to the part.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [{"type": "WipeSoundProbe"}]},
  {"name": "Tool", "position": [-4, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 5},
    {"type": "BoxCollider2D", "size": [1, 1]},
    {"type": "DropItem", "positionDefaultToUse": [-4, 0]}],
   "children": [{"name": "Cloth", "components": [
    {"type": "SpriteRenderer", "sortingOrder": 6},
    {"type": "BoxCollider2D", "size": [0.6, 0.6]},
    {"type": "CreatEffect2", "effParticles": "steps_effect.json", "NextItem": "Step",
     "eff": "drag_effect.json", "Parent": "Tool"}]}]},
  {"name": "Spots", "children": [
    {"name": "objectToIse", "position": [2, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}]},
    {"name": "objectToIse", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}]}]},
  {"name": "Face", "tag": "longmay", "position": [0, 2], "components": [{"type": "BoxCollider2D"}]},
  {"name": "Step", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
]})";

struct CreatEffect2Test : ::testing::Test {
  test::Harness h;
  eng::GameObject* tool = nullptr;

  void SetUp() override {
    h.loadJson(kScene);
    tool = h.find("Tool");
    h.step();
  }
  // Objects already marked for removal are skipped, since they may still be visited until the
  // frame ends. Names are not unique: both spots are called objectToIse.
  int count(const std::string& name) {
    int n = 0;
    h.world.forEachObject([&](eng::GameObject& o) { n += o.name() == name && !o.pendingRemoval(); });
    return n;
  }
  bool nextLive() { return h.find("Step")->get<eng::Collider2D>()->enabled(); }
  /// Steps while held until the frame that wiped the last spot (it is gone at that frame's end).
  void wipeLastSpotAt(eng::Vec2 at) {
    h.moveTo(at);
    // The cap of 30 frames ends the loop if the spot never goes. Stopping in the very frame it
    // disappears lets callers look at the state just before completion.
    for (int f = 0; f < 30 && h.find("objectToIse"); ++f) h.step();
    ASSERT_EQ(h.find("objectToIse"), nullptr);
  }
};

TEST_F(CreatEffect2Test, WipesSpotsOnContactAndCompletesTheFrameAfterTheLastEvenWhileHeld) {
  h.press(kHome);
  h.step();
  h.moveTo({2, 0});
  h.step(5);
  // At x = 2 the cloth spans 1.7 to 2.3 and the second spot starts at 2.8, so one is left.
  EXPECT_EQ(count("objectToIse"), 1);
  EXPECT_FALSE(nextLive());

  wipeLastSpotAt({3, 0});
  EXPECT_FALSE(nextLive());
  EXPECT_EQ(h.logCount("BGScreen finish"), 0);
  h.step();
  EXPECT_TRUE(nextLive());
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
  EXPECT_EQ(count("DragEffect"), 1);
  EXPECT_FALSE(tool->get<DropItem>()->isMoving());
  EXPECT_FALSE(tool->get<eng::Collider2D>()->enabled());
  EXPECT_TRUE(h.world.input().down);
  EXPECT_EQ(h.path("Tool/Cloth"), nullptr);
  h.run(1);
  EXPECT_EQ(tool->worldPosition(), (eng::Vec3{kHome.x, kHome.y, 0}));
  EXPECT_FALSE(tool->get<eng::Collider2D>()->enabled());
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
}

TEST_F(CreatEffect2Test, HeldOverALongmayObjectItShowsOneEffectASecond) {
  tool->setWorldPosition({0, 2, 0});
  std::vector<int> spawnedAt;
  // 175 frames of 0.02 s are 3.5 s. Effects at frames 1, 52, 103 and 154 fit; the next would come
  // at 205.
  for (int f = 1; f <= 175; ++f) {
    int before = count("StepEffect");
    h.step(1, 0.02f);
    if (count("StepEffect") > before) spawnedAt.push_back(f);
  }
  ASSERT_EQ(spawnedAt.size(), 4u);
  EXPECT_EQ(spawnedAt[0], 1);
  // The cool-down ends 1 s after an effect (in the 50th frame after it) and the next step of contact,
  // a frame later, spawns the next.
  for (size_t i = 1; i < spawnedAt.size(); ++i) EXPECT_EQ(spawnedAt[i] - spawnedAt[i - 1], 51);
  h.world.forEachObject([&](eng::GameObject& o) {
    if (o.name() == "StepEffect") {
      EXPECT_EQ(o.worldPosition(), (eng::Vec3{0, 2, 0}));
    }
  });
  EXPECT_FALSE(nextLive());
}

TEST_F(CreatEffect2Test, AReleaseAfterTheLastSpotCompletesWithoutSoundAndOnlyOnce) {
  h.press(kHome);
  h.step();
  EXPECT_EQ(h.world.pressedObject(), h.path("Tool/Cloth"));
  // With the spot at x = 3 removed, the one at x = 2 becomes the last.
  h.world.destroy(h.path("Spots")->child(1));
  wipeLastSpotAt({2, 0});
  h.release();
  // The release lands in the frame that would have completed the job anyway, and has to come
  // first: the part must be gone before the finish sound could play.
  h.step();
  EXPECT_TRUE(nextLive());
  EXPECT_EQ(count("DragEffect"), 1);
  EXPECT_EQ(h.path("Tool/Cloth"), nullptr);
  h.step(10);
  EXPECT_EQ(h.logCount("BGScreen finish"), 0);
  EXPECT_EQ(count("DragEffect"), 1);
}

TEST_F(CreatEffect2Test, NothingCompletesDuringAPause) {
  h.world.setTimeScale(0);
  // Removing the spots without any contact is enough to end the job; no first touch is required.
  // Time scale 0 holds the ending back until the first frame after the pause.
  h.world.destroy(h.find("Spots"));
  h.step(5);
  EXPECT_FALSE(nextLive());
  h.world.setTimeScale(1);
  h.step();
  EXPECT_TRUE(nextLive());
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
}

}  // namespace
