/*
 * Sends "FinishDo" to an Effect1 object in a small scene and separates what happens at once from
 * what takes another frame. The sound, the shown object, the spawned prefab and the next item's
 * collider are checked right after the message; the object's own removal is checked only after a
 * further step.
 */
#include "play/steps/Effect1.h"

#include <gtest/gtest.h>

#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

const char* kScene = R"({"objects": [
  {"name": "BGScreen", "components": [{"type": "FakeSoundEffect"}]},
  {"name": "Effect", "position": [-2, 2], "components": [
    {"type": "Effect1", "prefab": "steps_effect.json", "objectToUse": "Shown", "charOb": "Pet",
     "NextItem": "Next"}]},
  {"name": "Shown", "active": false},
  {"name": "Pet", "position": [1.5, -1]},
  {"name": "Next", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
]})";

TEST(Effect1, PraisesShowsTheEffectAtTheCharacterAdvancesAndRemovesItself) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  ASSERT_TRUE(h.find("Effect")->sendMessage("FinishDo", {}, true));
  EXPECT_EQ(test::callsOn(h.find("BGScreen")), (std::vector<std::string>{"PlayAudioFinishAction"}));
  EXPECT_TRUE(h.path("Shown")->activeSelf());
  GameObject* spawned = h.find("StepEffect");
  ASSERT_NE(spawned, nullptr);
  // Pet stands at (1.5, -1) and Effect at (-2, 2), so this tells a spawn at charOb from one at the
  // component's own object.
  EXPECT_EQ(spawned->worldPosition(), (Vec3{1.5f, -1, 0}));
  EXPECT_TRUE(h.find("Next")->get<Collider2D>()->enabled());
  h.step();
  EXPECT_EQ(h.find("Effect"), nullptr);
  EXPECT_NE(h.find("StepEffect"), nullptr);
}

}  // namespace
