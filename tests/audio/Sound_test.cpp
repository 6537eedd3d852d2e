/*
 * Follows the Sound component from the splash scene into Home: the intro sound, the timed scene
 * change, the music, the sparkles on each press and the messages other objects send it. SoundTest
 * writes the Home scene and the sparkle template before any test body runs, since the component
 * asks for them later by name. The BG object outlives the scene change, so the tests hold on to
 * its pointer and go on using it afterwards.
 */
#include "audio/Sound.h"

#include <gtest/gtest.h>

#include "app/SceneFiles.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// soundBG gives the music by index, 0 for music_loop and 1 for water_loop. The Music source starts
// out with the same clip as index 0, so a play of water_loop proves that a selection took effect.
const char* kSplash = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "BG", "components": [{"type": "Sound", "audioBG": "BG/Music", "audioClick": "BG/Click",
      "audio_Lumo": "BG/Lumo", "audio_beatuful": "BG/Praise",
      "soundBG": ["sounds/music_loop.wav", "sounds/water_loop.wav"],
      "particlesTouch": "templates/Sparkle.json"}],
   "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": true}]},
    {"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]},
    {"name": "Lumo", "components": [{"type": "AudioSource", "clip": "sounds/splash_intro.wav"}]},
    {"name": "Praise", "components": [{"type": "AudioSource", "clip": "sounds/praise4.wav"}]}]}
]})";

struct SoundTest : ::testing::Test {
  void SetUp() override {
    files.emptyScene("Home", 3);  // its camera looks elsewhere than the splash's
    files.write(
        "templates/Sparkle.json",
        R"({"template": {"name": "Sparkle", "components": [{"type": "ParticleBurst", "count": 5, "lifetime": 0.4}]}})");
  }
  void loadSplash() { h.loadJson(kSplash, "Splash"); }
  // Leaves out objects already marked for removal, since those can still be found until their
  // frame ends.
  std::vector<GameObject*> sparkles() {
    std::vector<GameObject*> r;
    h.world.forEachObject([&](GameObject& o) {
      if (o.name() == "Sparkle" && !o.pendingRemoval()) r.push_back(&o);
    });
    return r;
  }
  test::Harness h;
  // Built from h, so it must stay declared after it: members are initialised in declaration order.
  test::SceneFiles files{h};
};

// -1: the key was never written.
struct SplashCase {
  int isSound;
  bool audible;
};

struct SplashTest : SoundTest, ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTest, HomeLoadsFiveSecondsAfterTheFirstFrameWithMusicWhenSoundIsOn) {
  if (GetParam().isSound >= 0) h.prefs.setInt("IsSound", GetParam().isSound);
  loadSplash();
  GameObject* bg = h.find("BG");
  h.step();
  EXPECT_EQ(h.playsOn("Lumo").size(), GetParam().audible ? 1u : 0u);
  // 4.9 s and then 0.2 s put the five-second change between two checks, with a margin for frame
  // rounding.
  h.run(4.9f);
  EXPECT_EQ(h.world.sceneName(), "Splash");
  EXPECT_TRUE(h.playsOn("Music").empty());
  h.run(0.2f);
  EXPECT_EQ(h.world.sceneName(), "Home");
  // Comparing pointers shows that BG was carried over and not rebuilt from the new scene.
  EXPECT_EQ(h.find("BG"), bg);  // the same object lives on
  EXPECT_EQ(h.playsOn("Music").size(), GetParam().audible ? 1u : 0u);
  EXPECT_EQ(bg->findChild("Music")->get<AudioSource>()->isPlaying(), GetParam().audible);
}

INSTANTIATE_TEST_SUITE_P(Sound, SplashTest,
                         ::testing::Values(SplashCase{-1, true}, SplashCase{0, true}, SplashCase{1, false}));

TEST_F(SoundTest, EveryPressSparklesInEveryScene) {
  loadSplash();
  h.step();
  struct Press {
    Vec2 at;
    float timeScale;
  };
  // The second press comes at time scale 0, so both the spawning and the end of the burst must
  // work while game time stands still.
  for (Press p : {Press{{1, 1}, 1}, Press{{-2, 0.5f}, 0}}) {
    h.world.setTimeScale(p.timeScale);
    h.press(p.at);
    h.step();
    auto s = sparkles();
    ASSERT_EQ(s.size(), 1u) << "time scale " << p.timeScale;
    EXPECT_NEAR(s[0]->worldPosition().x, p.at.x, 1e-3);
    EXPECT_NEAR(s[0]->worldPosition().y, p.at.y, 1e-3);
    h.release();
    h.run(1.0f);  // the burst ends and removes itself, also while the game is paused
    EXPECT_TRUE(sparkles().empty());
  }
  h.world.setTimeScale(1);
  // The round at time scale 1 used up a little over 1 s of game time and the paused round none, so
  // 4.5 s more passes the five-second mark.
  h.run(4.5f);
  ASSERT_EQ(h.world.sceneName(), "Home");
  h.press({4, -1});
  h.step();
  auto s = sparkles();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0]->worldPosition().x, 4, 1e-3);
  EXPECT_NEAR(s[0]->worldPosition().y, -1, 1e-3);
}

TEST_F(SoundTest, ClickRestartsBeautyfulDoesNotAndSetMusicBGWaitsForSound) {
  loadSplash();
  h.step();
  GameObject* bg = h.find("BG");
  h.world.setTimeScale(0);  // keep the splash from moving on; sounds run on unscaled time
  for (const char* m : {"PlayAudioClick", "PlayAudioClick", "PlayAudioBeautyful", "PlayAudioBeautyful"})
    bg->sendMessage(m);
  // Two clicks give two plays, while the second Beautyful finds its clip still playing and is
  // ignored.
  EXPECT_EQ(h.playsOn("Click").size(), 2u);
  EXPECT_EQ(h.playsOn("Praise").size(), 1u);

  h.prefs.setInt("IsSound", 1);
  // With sound off, index 1 is chosen without a play; once sound is back, PlayAudioBG plays
  // water_loop, so the choice was kept.
  bg->sendMessage("SetMusicBG", 1);
  EXPECT_TRUE(h.playsOn("Music").empty());
  h.prefs.setInt("IsSound", 0);
  bg->sendMessage("PlayAudioBG");
  EXPECT_EQ(h.playsOn("Music"), (std::vector<std::string>{"water_loop"}));
  bg->sendMessage("SetMusicBG", 5);  // outside the list: nothing changes
  EXPECT_EQ(h.playsOn("Music").size(), 1u);
  bg->sendMessage("TurnoffSoundBG");
  EXPECT_FALSE(bg->findChild("Music")->get<AudioSource>()->isPlaying());
}

}  // namespace
