/*
 * Drives SoundEffect through a one-object scene and judges it by the clips its AudioSource is
 * recorded as playing. A test calls load(), steps one frame so the start jingle runs, then sends
 * the component's methods by name, as scene objects would. Sound counts as switched off when the
 * "IsSound" key is 1, so the silent tests write that key before load(). The recorded plays add up
 * over a test, which is why the expected counts include the jingle.
 */
#include "audio/SoundEffect.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// audio_star2 is left empty on purpose.
const char* kScene = R"({"objects": [{"name": "BGScreen", "components": [
  {"type": "AudioSource", "volume": 0.3},
  {"type": "SoundEffect", "audio_start": "sounds/jingle_start.wav", "audio_Finish": "sounds/success.wav",
   "audio_1": "sounds/water_loop.wav", "audio_2": "sounds/whoosh.wav", "audio_star1": "sounds/sparkle.wav",
   "audio_tiem": "sounds/tap.wav", "audio_2Sucess": "sounds/finish_action.wav",
   "audio_DoneAction": ["sounds/praise1.wav", "sounds/praise2.wav", "sounds/praise3.wav"]}]}]})";

// The fixture loads nothing by itself: screen and source stay null until load() runs, which leaves
// a test room to set preferences first.
struct SoundEffectTest : ::testing::Test {
  void load() {
    h.loadJson(kScene);
    screen = h.find("BGScreen");
    source = screen->get<AudioSource>();
  }
  std::vector<std::string> plays() { return h.playsOn("BGScreen"); }
  // rfind with position 0 can match at the start of the text and nowhere else, so this is a prefix
  // test: "praise2" passes, "sparkle" does not.
  bool isPraise(const std::string& clip) { return clip.rfind("praise", 0) == 0; }
  test::Harness h;
  GameObject* screen = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(SoundEffectTest, StartJinglePlaysWhenSoundWasNeverSwitched) {
  load();
  h.step();
  EXPECT_EQ(plays(), (std::vector<std::string>{"jingle_start"}));
}

struct SingleCase {
  const char* method;
  const char* clip;  // "" when the setting is empty
  bool loop;
};

// SoundEffectTest is a plain fixture, so the parameter support is mixed in through
// WithParamInterface.
struct SingleClipTest : SoundEffectTest, ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleClipTest, CutsInOverAPraiseAtFullVolume) {
  const SingleCase& c = GetParam();
  load();
  h.step();
  h.run(2);  // the jingle is over
  screen->sendMessage("PlayAudioFinishAction");
  // Jingle plus praise. The praise keeps the source busy, so the method under test has something
  // to cut off.
  ASSERT_EQ(plays().size(), 2u);
  std::string praise = plays().back();
  screen->sendMessage(c.method, {}, true);
  h.step();
  if (*c.clip == 0) {
    EXPECT_EQ(plays().size(), 2u);  // an empty setting plays nothing and leaves the praise alone
    EXPECT_EQ(source->clip->name, praise);
    return;
  }
  EXPECT_EQ(plays().back(), c.clip);
  // Checks the source itself as well as the record: its current clip must have been swapped, not
  // just a play logged.
  EXPECT_EQ(source->clip->name, c.clip);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->loop, c.loop);
  // The scene sets the volume to 0.3, so reading 1.0 shows that the method wrote it.
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_P(SingleClipTest, IsSilentWithSoundOff) {
  // Must come before the first step, or the start jingle would be recorded and the list below
  // would not be empty.
  h.prefs.setInt("IsSound", 1);
  load();
  h.step();
  screen->sendMessage(GetParam().method, {}, true);
  screen->sendMessage("PlayAudioFinishAction");
  h.step();
  EXPECT_TRUE(plays().empty());
}

INSTANTIATE_TEST_SUITE_P(Sound, SingleClipTest,
                         ::testing::Values(SingleCase{"PlayAudioStart", "jingle_start", false},
                                           SingleCase{"PlayAudioFinishScreen", "success", false},
                                           SingleCase{"PlayAudioStar1", "sparkle", false},
                                           SingleCase{"PlayAudioStar2", "", false},
                                           SingleCase{"PlayAudioCap", "whoosh", false},
                                           SingleCase{"PlayAudioTiem", "tap", false},
                                           SingleCase{"PlayAudioXanuoc", "water_loop", true},
                                           SingleCase{"PlayAudioCapSucess", "finish_action", false}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(SoundEffectTest, PraiseNeverInterruptsAndComesAgainOnceTheSourceIsFree) {
  load();
  h.step();
  screen->sendMessage("PlayAudioFinishAction");  // the jingle still plays
  // The one play is the jingle; a praise asked for while the source is busy is dropped, not
  // queued.
  EXPECT_EQ(plays().size(), 1u);
  h.run(2);
  screen->sendMessage("PlayAudioFinishAction");
  screen->sendMessage("PlayAudioFinishAction");  // right after: the first praise still plays
  ASSERT_EQ(plays().size(), 2u);
  EXPECT_TRUE(isPraise(plays()[1]));
  h.run(1);
  screen->sendMessage("PlayAudioFinishAction");
  ASSERT_EQ(plays().size(), 3u);
  EXPECT_TRUE(isPraise(plays()[2]));
  EXPECT_FALSE(source->loop);
}

TEST_F(SoundEffectTest, PraiseDrawsFromTheSharedGeneratorEvenWhenSilent) {
  h.prefs.setInt("IsSound", 1);
  load();
  h.step();
  // Seeding after the load and the first step keeps any draw made there out of the comparison.
  Random::seed(7);
  screen->sendMessage("PlayAudioFinishAction");
  screen->sendMessage("PlayAudioFinishAction");
  int after = Random::range(0, 1000000);
  Random::seed(7);
  // Replays by hand what two silent praises should consume: one draw each, with 3 as the bound
  // because audio_DoneAction lists three clips. If a silent call skipped its draw, the next number
  // would differ.
  Random::range(0, 3);
  Random::range(0, 3);
  EXPECT_EQ(after, Random::range(0, 1000000));
}

TEST_F(SoundEffectTest, LoopingEffectHoldsPraiseBackUntilStopped) {
  load();
  h.step();
  screen->sendMessage("PlayAudioXanuoc");
  h.run(5);  // longer than the clip: it loops
  EXPECT_TRUE(source->isPlaying());
  screen->sendMessage("PlayAudioFinishAction");
  // The praise is missing from the list because the loop still occupies the source, even five
  // seconds on.
  EXPECT_EQ(plays(), (std::vector<std::string>{"jingle_start", "water_loop"}));
  screen->sendMessage("StopAudioEffect");
  EXPECT_FALSE(source->isPlaying());
  screen->sendMessage("PlayAudioFinishAction");
  ASSERT_EQ(plays().size(), 3u);
  EXPECT_TRUE(isPraise(plays()[2]));
}

TEST_F(SoundEffectTest, PlayAudioStepPlaysItsClipAsGivenEvenWithSoundOff) {
  h.prefs.setInt("IsSound", 1);
  load();
  h.step();
  std::string err;
  AudioClipPtr clip = h.assets.audio("sounds/drop.wav", err);
  ASSERT_TRUE(clip) << err;
  screen->get<SoundEffect>()->PlayAudioStep(clip, true);
  // With IsSound at 1 the start jingle stays out of the list, yet the clip handed in directly
  // plays: PlayAudioStep does not look at the key.
  EXPECT_EQ(plays(), (std::vector<std::string>{"drop"}));
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

}  // namespace
