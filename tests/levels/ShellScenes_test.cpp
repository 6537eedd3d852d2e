// The authored scenes around play: the quit dialog on the back key, the door of the menu, the way from
// the greeting through the terms to the start screen, and every scene started on its own.
#include <gtest/gtest.h>

#include "app/FullScreen.h"
#include "platform/core/BuiltinComponents.h"
#include "platform/device/Device.h"
#include "support/Harness.h"

namespace {

struct ShellScenes : ::testing::Test {
  test::Harness h;

  bool active(const std::string& path) {
    auto* o = h.path(path);
    return o && o->activeInScene();
  }
  eng::Vec2 at(const std::string& path) {
    eng::Vec3 p = h.path(path)->worldPosition();
    return {p.x, p.y};
  }
  /// A tap and the frames of the press animation after it.
  void tapAndWait(const std::string& path, float seconds = 0.5f) {
    h.tap(at(path));
    h.run(seconds);
  }
};

// The back key opens the dialog over the scene, holding the game time and the sound, and closes it again.
TEST_F(ShellScenes, TheBackKeyOpensAndClosesTheQuitDialogWithTheGamePaused) {
  for (const char* scene : {"Home", "Play1", "Play7", "HomeLoading"}) {
    SCOPED_TRACE(scene);
    h.load(scene);
    h.run(0.5f);
    ASSERT_FALSE(active("DialogQuit"));
    h.back();
    h.step();
    ASSERT_TRUE(active("DialogQuit"));
    EXPECT_EQ(h.world.timeScale(), 0);
    EXPECT_TRUE(h.world.audioPaused());
    // Started on its own the scene is offline: the small layout with its two answers.
    EXPECT_TRUE(active("DialogQuit/no2"));
    EXPECT_TRUE(active("DialogQuit/yes2"));
    EXPECT_FALSE(active("DialogQuit/img1"));
    EXPECT_FALSE(active("DialogQuit/rateButt"));
    h.back();
    h.step();
    EXPECT_FALSE(active("DialogQuit"));
    EXPECT_EQ(h.world.timeScale(), 1);
    EXPECT_FALSE(h.world.audioPaused());
    EXPECT_FALSE(h.device.quitRequested());
  }
}

// While the dialog is open its shade takes every tap: the level under it does not move on.
TEST_F(ShellScenes, TheOpenDialogHoldsBackTapsFromTheSceneAndItsButtonsAnswerWhilePaused) {
  h.load("Home");
  h.run(0.3f);
  h.back();
  h.step();
  h.tap(at("Levels/Level1"));
  h.run(1);
  EXPECT_EQ(h.world.sceneName(), "Home");
  EXPECT_TRUE(active("DialogQuit"));
  // The stay button closes it, the leave button quits.
  h.tap(at("DialogQuit/no2"));
  h.step();
  EXPECT_FALSE(active("DialogQuit"));
  EXPECT_EQ(h.world.timeScale(), 1);
  h.back();
  h.step();
  h.tap(at("DialogQuit/yes2"));
  h.step();
  EXPECT_TRUE(h.device.quitRequested());
}

TEST_F(ShellScenes, TheDoorOfTheMenuOpensTheQuitDialogAndNeverQuitsAtOneTap) {
  h.load("Home");
  h.run(0.3f);
  tapAndWait("Quit");
  EXPECT_FALSE(h.device.quitRequested());
  EXPECT_TRUE(active("DialogQuit"));
  EXPECT_EQ(h.world.timeScale(), 0);
  // A second tap on the door's place lands on the shade, not on the door.
  tapAndWait("Quit");
  EXPECT_FALSE(h.device.quitRequested());
  EXPECT_TRUE(active("DialogQuit"));
}

TEST_F(ShellScenes, TheBagAsksTheDeviceForTheStorePage) {
  h.load("Home");
  h.run(0.3f);
  tapAndWait("Store");
  ASSERT_EQ(h.device.openedLinks().size(), 1u);
  EXPECT_EQ(h.world.sceneName(), "Home");
}

TEST_F(ShellScenes, ALevelButtonSpringsBeforeItLaunchesAndALockedOneOnlyWiggles) {
  h.load("Home");
  h.run(0.3f);
  h.tap(at("Levels/Level2"));  // locked: the lock answers, nothing launches
  h.run(0.6f);
  EXPECT_EQ(h.world.sceneName(), "Home");
  h.tap(at("Levels/Level1"));
  h.step(3);
  EXPECT_LT(h.path("Levels/Level1")->localScale().x, 1.0f);  // shrinking, not gone yet
  EXPECT_EQ(h.world.sceneName(), "Home");
  h.run(0.5f);
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("Scene"), 1);
}

// The menu's Play button, the greeting with its terms popup, OK, and the start screen's own buttons.
TEST_F(ShellScenes, IntroTermsOkLeadsToTheStartScreenWhichLeadsOn) {
  h.load("Home");
  h.run(0.3f);
  tapAndWait("Play");
  ASSERT_EQ(h.world.sceneName(), "Intro");
  h.step();
  // Without the services object the policy popup shows: the terms popup comes up.
  ASSERT_TRUE(active("TermOfUse1"));
  // A tap beside the card reaches nothing under it.
  h.tap(at("Go"));
  h.run(0.5f);
  EXPECT_EQ(h.world.sceneName(), "Intro");
  tapAndWait("TermOfUse1/Ok");
  ASSERT_EQ(h.world.sceneName(), "HomeLoading");
  h.step();
  // A first-time player starts at the easiest level, which writes no key of its own.
  tapAndWait("Start");
  EXPECT_EQ(h.world.sceneName(), "Play0");
  EXPECT_EQ(h.prefs.getInt("Scene"), 0);
}

TEST_F(ShellScenes, TheBackKeyClosesTheTermsPopupBeforeTheDialogAndTheCrossPutsItAway) {
  h.load("Intro");
  h.step();
  ASSERT_TRUE(active("TermOfUse1"));
  h.back();
  h.step();
  EXPECT_FALSE(active("TermOfUse1"));
  EXPECT_FALSE(active("DialogQuit"));
  EXPECT_FALSE(h.logged("Back key: xmlTems is not there"));
  h.back();
  h.step();
  EXPECT_TRUE(active("DialogQuit"));
  EXPECT_TRUE(h.logged("Back key: xmlTems is not there"));
  h.back();
  h.step();
  // Behind the popup the big play button goes on as the OK does.
  tapAndWait("Go");
  EXPECT_EQ(h.world.sceneName(), "HomeLoading");
}

// Each scene started on its own has none of the splash's objects ("BG", "LoadAdsApp", the banner's
// manager): it plays, the menu's sound toggle switches, its dialog opens small and closes, and nothing
// of the promotions shows.
TEST_F(ShellScenes, EveryScenePlaysOnItsOwnWithoutTheSplashObjects) {
  for (const char* scene : {"Home", "Intro", "HomeLoading", "Play0", "Play1", "Play4", "Play5", "Play6", "Play7",
                            "Play8"}) {
    SCOPED_TRACE(scene);
    h.load(scene);
    ASSERT_EQ(h.find("BG"), nullptr);
    ASSERT_EQ(h.find("LoadAdsApp"), nullptr);
    h.run(1);
    ASSERT_NE(h.path("Main Camera")->get<FullScreen>(), nullptr);
    if (auto* terms = h.find("TermOfUse1")) terms->setActive(false);
    EXPECT_EQ(h.find("xmlTems"), nullptr);  // offline: no first picture
    if (h.path("SoundToggle")) {
      h.prefs.setInt("IsSound", 0);
      tapAndWait("SoundToggle");
      EXPECT_EQ(h.prefs.getInt("IsSound"), 1) << "the toggle did not switch the sound off";
      tapAndWait("SoundToggle");
      EXPECT_EQ(h.prefs.getInt("IsSound"), 0);
    }
    h.back();
    h.step();
    ASSERT_TRUE(active("DialogQuit"));
    EXPECT_TRUE(active("DialogQuit/no2"));
    h.tap(at("DialogQuit/no2"));
    h.step();
    EXPECT_FALSE(active("DialogQuit"));
    EXPECT_EQ(h.world.timeScale(), 1);
    EXPECT_TRUE(h.device.openedLinks().empty());
    EXPECT_FALSE(h.device.quitRequested());
  }
}

// The notice at the foot of the menu opens the privacy popup; while it is open the menu takes no tap;
// its cross closes it and the notice's OK puts the notice away for good.
TEST_F(ShellScenes, ThePrivacyNoticeAndPopupOfTheMenu) {
  h.load("Home");
  h.run(0.3f);
  ASSERT_TRUE(active("PolicyNotice/Frame"));  // not acknowledged yet
  EXPECT_FALSE(active("PrivacyLayer/PrivacyButton"));  // offline: no privacy button
  h.tap(at("PolicyNotice/Frame/Read"));
  h.step();
  ASSERT_TRUE(active("Privacy"));
  h.tap(at("Levels/Level1"));
  h.run(0.6f);
  EXPECT_EQ(h.world.sceneName(), "Home");
  tapAndWait("Play");
  EXPECT_EQ(h.world.sceneName(), "Home");
  h.tap(at("Privacy/Close"));
  h.step();
  EXPECT_FALSE(active("Privacy"));
  h.tap(at("PolicyNotice/Frame/Ok"));
  h.step();
  EXPECT_FALSE(active("PolicyNotice/Frame"));
  EXPECT_EQ(h.prefs.getInt("PrivacyFrame"), 1);
  h.load("Home");
  h.step();
  EXPECT_FALSE(active("PolicyNotice/Frame"));
}

// The splash always opens the menu.
TEST_F(ShellScenes, TheSplashOpensHome) {
  h.load("Splash");
  ASSERT_TRUE(h.runUntil([&] { return h.world.sceneName() == "Home"; }, 15));
  EXPECT_NE(h.find("BG"), nullptr);
}

// A child mashing a play screen never mutes the game: the sound toggle stands on the menu only, and
// no scene a child plays or waits in carries one.
class NoSoundToggle : public ::testing::TestWithParam<const char*> {};

TEST_P(NoSoundToggle, WhereAChildPlays) {
  test::Harness h;
  h.load(GetParam());
  h.world.forEachObject([&](eng::GameObject& o) {
    EXPECT_EQ(o.getByType("SoundSetting"), nullptr) << o.path() << " toggles the sound";
  });
}

INSTANTIATE_TEST_SUITE_P(ShellScenes, NoSoundToggle,
                         ::testing::Values("Play0", "Play1", "Play2", "Play3", "Play4", "Play5", "Play6", "Play7",
                                           "Play8", "Intro", "HomeLoading", "Loading", "Splash"));

TEST(ShellScenesMenu, KeepsItsSoundToggle) {
  test::Harness h;
  h.load("Home");
  ASSERT_NE(h.path("SoundToggle"), nullptr);
  EXPECT_NE(h.path("SoundToggle")->getByType("SoundSetting"), nullptr);
}

}  // namespace
