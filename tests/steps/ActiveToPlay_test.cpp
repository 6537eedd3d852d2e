/*
 * Checks how a step goes live through ActiveToPlay: its collider, hint and animator are switched
 * on, the animator gets its state, and a sound plays if the setting and the clip allow it. The
 * scene builder varies the activation clip and the fall flag, and each test makes its own harness,
 * so preferences and recorded plays do not carry over. Sounds are judged by the list of plays on
 * an object. The remaining tests cover repeated activation, missing parts, inactive objects and
 * the separate fall sound.
 */
#include "play/steps/ActiveToPlay.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

// A full step: collider, hint and animation controller, all authored passive; and a bare one.
std::string scene(const std::string& activeClip, bool fallAwake) {
  // The clip text is pasted into the JSON as it is, so it must bring its own quotes or be null.
  return R"({"objects": [
    {"name": "Step", "components": [
      {"type": "BoxCollider2D", "enabled": false},
      {"type": "Animator", "enabled": false},
      {"type": "AudioSource"},
      {"type": "ActiveToPlay", "Help": "Hint", "ActiveAnimator": true, "StateAction": 2,
       "PlayAudioFallAwake": )" +
         std::string(fallAwake ? "true" : "false") + R"(, "audiofall": "sounds/fall.wav", "audio_active": )" +
         activeClip + R"(}]},
    {"name": "Hint", "active": false},
    {"name": "Bare", "components": [
      {"type": "AudioSource"},
      {"type": "ActiveToPlay", "audio_active": "sounds/activate.wav"}]}
  ]})";
}

// One row of the sound table. IsSound counts the other way round from its name: 0 means on, 1
// means off, and a key never written counts as on.
struct SoundCase {
  const char* name;
  int isSound;  // -1: never written
  const char* clip;
  size_t plays;
};

class ActivationTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ActivationTest, MakesTheStepLiveAndPlaysOnlyWithSoundOnAndAClip) {
  const SoundCase& c = GetParam();
  test::Harness h;
  // The preference is set before the scene loads. With -1 the key stays absent, which is a
  // different case from a stored 0.
  if (c.isSound >= 0) h.prefs.setInt("IsSound", c.isSound);
  h.loadJson(scene(c.clip, false));
  h.step();
  GameObject* step = h.find("Step");
  ASSERT_TRUE(step->sendMessage("Active", {}, true));
  EXPECT_TRUE(step->get<Collider2D>()->enabled());
  EXPECT_TRUE(h.path("Hint")->activeSelf());
  EXPECT_TRUE(step->get<Animator>()->enabled());
  EXPECT_EQ(step->get<Animator>()->getInteger("state"), 2);
  // An ASSERT, so that a wrong count ends the test before the first entry is read.
  ASSERT_EQ(h.playsOn("Step").size(), c.plays);
  if (c.plays) {
    EXPECT_EQ(h.playsOn("Step")[0], "activate");
    EXPECT_FALSE(step->get<AudioSource>()->loop);
  }
}

INSTANTIATE_TEST_SUITE_P(Sound, ActivationTest,
                         ::testing::Values(SoundCase{"NeverWritten", -1, R"("sounds/activate.wav")", 1},
                                           SoundCase{"On", 0, R"("sounds/activate.wav")", 1},
                                           SoundCase{"Off", 1, R"("sounds/activate.wav")", 0},
                                           SoundCase{"NoClip", -1, "null", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ActiveToPlay, SecondActivationRepeatsStateAndSound) {
  test::Harness h;
  h.loadJson(scene(R"("sounds/activate.wav")", false));
  h.step();
  auto* step = h.find("Step")->get<ActiveToPlay>();
  auto* animator = h.find("Step")->get<Animator>();
  auto* source = h.find("Step")->get<AudioSource>();
  step->Active();
  h.run(0.2f);
  // State and loop are moved away from what the first activation left, so the checks after the
  // second can pass only if it writes them again.
  animator->setInteger("state", 7);
  source->loop = true;
  step->Active();
  EXPECT_EQ(animator->getInteger("state"), 2);
  EXPECT_EQ(h.playsOn("Step"), (std::vector<std::string>{"activate", "activate"}));
  EXPECT_FALSE(source->loop);
}

TEST(ActiveToPlay, StepWithoutColliderHintOrAnimatorGetsItsSoundAlone) {
  test::Harness h;
  // The null clip belongs to Step; Bare has its own clip fixed in the scene.
  h.loadJson(scene("null", false));
  h.step();
  GameObject* bare = h.find("Bare");
  bare->get<ActiveToPlay>()->Active();
  EXPECT_EQ(h.playsOn("Bare"), (std::vector<std::string>{"activate"}));
  EXPECT_EQ(bare->get<Collider2D>(), nullptr);
  // Activating Bare must not spill over to the other step.
  EXPECT_TRUE(h.playsOn("Step").empty());
}

TEST(ActiveToPlay, LeavesItsObjectAndOtherComponentsAsTheyAre) {
  test::Harness h;
  h.loadJson(R"({"objects": [{"name": "Step", "active": false, "components": [
    {"type": "BoxCollider2D", "enabled": false}, {"type": "CreateAction", "enabled": false},
    {"type": "ActiveToPlay"}]}]})");
  GameObject* step = h.path("Step");
  step->sendMessage("Active", {}, true);  // messages reach inactive objects
  EXPECT_FALSE(step->activeSelf());
  // The CreateAction beside it stays disabled: activation switches on the collider, not its
  // neighbours.
  EXPECT_FALSE(step->getByType("CreateAction")->enabled());
  EXPECT_TRUE(step->get<Collider2D>()->enabled());
}

TEST(ActiveToPlay, FallSoundBeforeTheFirstFrameOnceAndByName) {
  test::Harness h;
  h.loadJson(scene("null", true));
  h.step(3);
  // Three frames give a single play, so the sound belongs to the start and not to each update.
  EXPECT_EQ(h.playsOn("Step"), (std::vector<std::string>{"fall"}));
  h.find("Step")->sendMessage("Fall", {}, true);
  EXPECT_EQ(h.playsOn("Step"), (std::vector<std::string>{"fall", "fall"}));
}

TEST(ActiveToPlay, FallSoundFollowsTheSoundSettingAndTheFlag) {
  {
    test::Harness h;
    h.prefs.setInt("IsSound", 1);
    h.loadJson(scene("null", true));
    h.step(2);
    // Called directly as well, since the setting has to silence this path and not just the
    // automatic one.
    h.find("Step")->get<ActiveToPlay>()->PlayAudioFallItem();
    EXPECT_TRUE(h.playsOn("Step").empty());
  }
  {
    test::Harness h;
    // With the flag off nothing plays at the start, although the fall clip is set.
    h.loadJson(scene("null", false));
    h.step(2);
    EXPECT_TRUE(h.playsOn("Step").empty());
  }
}

}  // namespace
