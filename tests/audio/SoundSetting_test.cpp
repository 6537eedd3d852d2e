// The sound toggle: the key, the picture, the click before silencing and the music restarted.
#include "audio/SoundSetting.h"

#include <gtest/gtest.h>

#include "audio/SoundEffect.h"
#include "support/Harness.h"

namespace {

std::string scene(bool withBG) {
  // The BG literal ends with its own comma, so leaving it empty still gives valid JSON between the
  // camera and BGScreen. Without it there is no Music or Click object for the toggle to reach.
  std::string bg = withBG ? R"({"name": "BG", "components": [{"type": "Sound", "audioBG": "BG/Music", "audioClick": "BG/Click"}],
     "children": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": true}]},
      {"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]}]},)"
                          : "";
  return R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},)" +
         bg + R"(
    {"name": "BGScreen", "components": [{"type": "AudioSource"},
      {"type": "SoundEffect", "audio_1": "sounds/water_loop.wav",
       "audio_DoneAction": ["sounds/click.wav"]}]},
    {"name": "Privacy", "active": false},
    {"name": "Toggle", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "SoundSetting", "sprite_music": {"texture": "art/bubble.svg", "rect": [0, 0, 10, 10]},
       "sprite_nomusic": {"texture": "art/bubble.svg", "rect": [10, 0, 10, 10]}}]}
  ]})";
}

struct SoundSettingTest : ::testing::Test {
  void load(bool withBG = true) {
    h.loadJson(scene(withBG));
    // One frame passes before the lookup. The toggle pointer is fetched again on each load because
    // one test loads several scenes with the same harness.
    h.step();
    toggle = h.find("Toggle")->get<SoundSetting>();
  }
  eng::SpritePtr picture() { return h.find("Toggle")->get<eng::SpriteRenderer>()->sprite; }
  eng::AudioSource* music() { return h.path("BG/Music")->get<eng::AudioSource>(); }
  void tap() { h.tap({0, 0}); }
  test::Harness h;
  SoundSetting* toggle = nullptr;
};

TEST_F(SoundSettingTest, ThePictureFollowsTheKeyBeforeTheFirstFrame) {
  // -1 stands for a key never written. It has to come first, since a value set by an earlier round
  // stays in the prefs. A missing key and 0 mean sound on; 1 and 7 both mean off, so the picture
  // doesn't depend on the exact value 1.
  for (int key : {-1, 0, 1, 7}) {
    if (key >= 0) h.prefs.setInt("IsSound", key);
    load();
    bool on = key <= 0;
    EXPECT_EQ(picture(), on ? toggle->sprite_music : toggle->sprite_nomusic) << key;
  }
}

TEST_F(SoundSettingTest, OffClicksOnceThenSilencesOnRestartsTheMusicWithoutAClick) {
  load();
  music()->play();
  h.step(30);
  // The log is emptied before each tap, so the counts below belong to that tap alone and leave out
  // the play() above.
  h.sounds.clear();
  tap();
  EXPECT_EQ(h.prefs.getInt("IsSound"), 1);
  EXPECT_EQ(picture(), toggle->sprite_nomusic);
  EXPECT_EQ(h.playsOn("Click").size(), 1u);
  EXPECT_FALSE(music()->isPlaying());
  h.sounds.clear();
  tap();
  EXPECT_EQ(h.prefs.getInt("IsSound"), 0);
  EXPECT_EQ(picture(), toggle->sprite_music);
  EXPECT_TRUE(h.playsOn("Click").empty());
  ASSERT_EQ(h.playsOn("Music").size(), 1u);  // from the beginning: a new play
  EXPECT_TRUE(music()->isPlaying());
}

TEST_F(SoundSettingTest, PausedOrUnderPrivacyATapChangesNothing) {
  load();
  h.world.setTimeScale(0);
  tap();
  // Time runs again before Privacy opens, so the second tap is held back by the popup alone. The
  // check below asks hasKey rather than the value, because a missing key already reads as sound
  // on.
  h.world.setTimeScale(1);
  h.path("Privacy")->setActive(true);
  tap();
  EXPECT_FALSE(h.prefs.hasKey("IsSound"));
  EXPECT_EQ(picture(), toggle->sprite_music);
  EXPECT_TRUE(h.playsOn("Click").empty());
}

TEST_F(SoundSettingTest, WithoutBGTheToggleStillFlipsThePictureAndTheKey) {
  load(false);
  tap();
  EXPECT_EQ(h.prefs.getInt("IsSound"), 1);
  EXPECT_EQ(picture(), toggle->sprite_nomusic);
  tap();
  EXPECT_EQ(h.prefs.getInt("IsSound"), 0);
}

TEST_F(SoundSettingTest, AnEffectAlreadyPlayingGoesOnAndLaterEffectsAreSilent) {
  load();
  auto* effects = h.find("BGScreen")->get<SoundEffect>();
  effects->PlayAudioXanuoc();
  auto* source = h.find("BGScreen")->get<eng::AudioSource>();
  ASSERT_TRUE(source->isPlaying());
  tap();
  EXPECT_TRUE(source->isPlaying());
  // The running effect is stopped by hand because the toggle leaves it playing. With the log
  // cleared too, any entry for BGScreen could only come from the two calls below.
  source->stop();
  h.sounds.clear();
  effects->PlayAudioFinishAction();
  effects->PlayAudioXanuoc();
  EXPECT_TRUE(h.playsOn("BGScreen").empty());
}

TEST_F(SoundSettingTest, ThePointerOverItScalesItUp) {
  load();
  h.moveTo({0, 0});
  h.step();
  EXPECT_FLOAT_EQ(h.find("Toggle")->localScale().x, 1.1f);
  // The collider is 1 by 1 around the origin, so it reaches 0.5 each way, or 0.55 while scaled up.
  // The point (3, 2) is well outside either way.
  h.moveTo({3, 2});
  h.step();
  EXPECT_FLOAT_EQ(h.find("Toggle")->localScale().x, 1);
}

}  // namespace
