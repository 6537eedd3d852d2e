// The screen component: set-up before the first frame, the back key's cascade and the quit dialog's
// pause, with the banner rules of the scene.
#include "app/FullScreen.h"

#include <gtest/gtest.h>

#include "app/QuitDialogScene.h"

using test::QuitDialogOptions;

namespace {

// Adds the back key to the shared game set-up, with one frame run after the press so that its
// effect can be checked at once.
struct FullScreenTest : ::testing::Test, test::ShellGame {
  void backPress() {
    h.back();
    h.step();
  }
  FullScreen* screen() { return h.find("Main Camera")->get<FullScreen>(); }
};

// The second canvas belongs to an inactive object, so the set-up must reach hidden layers as well
// as visible ones. Loading again with the banner switched off checks that the scene's own flag
// decides.
TEST_F(FullScreenTest, BeforeTheFirstFrameItFixesTheAspectBlocksTheControlLayersAndSetsTheBanner) {
  QuitDialogOptions o;
  o.extra = R"({"name": "Layer", "components": [{"type": "Canvas"}]},
               {"name": "Hidden", "active": false, "components": [{"type": "Canvas"}]},)";
  load(o);
  EXPECT_FLOAT_EQ(h.find("Main Camera")->get<eng::Camera>()->aspect, 1.6666666f);
  EXPECT_TRUE(h.path("Layer")->get<eng::Canvas>()->blockedByObjects);
  EXPECT_TRUE(h.path("Hidden")->get<eng::Canvas>()->blockedByObjects);
  EXPECT_TRUE(ads->bannerVisible());

  o.enableBanner = false;
  load(o);
  EXPECT_FALSE(ads->bannerVisible());
}

// Each press may take one step of the cascade. The third finds xmlTems and hides it; the fourth
// and fifth no longer find it and go on to open and close the dialog, which gives one "is xmlTems"
// line and two "is not there" lines.
TEST_F(FullScreenTest, BackClosesTheTermsPopupsTopFirstThenHidesXmlTemsThenTogglesTheDialog) {
  QuitDialogOptions o;
  o.terms = true;
  o.xmlTems = true;
  load(o);
  // Emptied after loading, so the line counts below cover the key presses alone.
  eng::Log::clear();
  backPress();
  EXPECT_FALSE(h.path("TermOfUse2")->activeSelf());
  EXPECT_TRUE(h.path("TermOfUse1")->activeSelf());
  backPress();
  EXPECT_FALSE(h.path("TermOfUse1")->activeSelf());
  EXPECT_TRUE(h.path("xmlTems")->activeSelf());
  EXPECT_EQ(h.logCount("Back key: xmlTems is xmlTems"), 0);  // the popups' presses never look
  backPress();
  EXPECT_FALSE(h.path("xmlTems")->activeSelf());
  EXPECT_FALSE(dialog()->activeSelf());
  EXPECT_EQ(h.logCount("Back key: xmlTems is xmlTems"), 1);
  backPress();
  EXPECT_TRUE(dialog()->activeSelf());
  EXPECT_EQ(h.world.timeScale(), 0);
  EXPECT_TRUE(h.world.audioPaused());
  backPress();
  EXPECT_FALSE(dialog()->activeSelf());
  EXPECT_EQ(h.world.timeScale(), 1);
  EXPECT_FALSE(h.world.audioPaused());
  // Every press past the popups wrote the lookup, the dialog's included.
  EXPECT_EQ(h.logCount("Back key: xmlTems is not there"), 2);
}

TEST_F(FullScreenTest, TheDialogPausesGameTimeAndAudioUntilItIsClosed) {
  QuitDialogOptions o;
  o.extra = R"({"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]},)";
  load(o);
  h.path("Music")->get<eng::AudioSource>()->play();
  backPress();
  double t = h.world.time();
  // Frames keep running for a second while game time must not move. Exact equality is wanted: even
  // one frame's worth of time would be a failure.
  h.run(1);
  EXPECT_DOUBLE_EQ(h.world.time(), t);  // game time stands still
  EXPECT_TRUE(h.world.audioPaused());
  backPress();
  h.run(0.5f);
  EXPECT_GT(h.world.time(), t);
  EXPECT_FALSE(h.world.audioPaused());
}

// The list holds the calls made after the scene was set up, not those of the set-up itself.
struct BannerCase {
  bool enableBanner;
  std::vector<std::string> callsAfterSetup;  // opening, closing by back, opening, ContinueGame
};

struct BannerRules : FullScreenTest, ::testing::WithParamInterface<BannerCase> {};

// Opens and closes the dialog twice, once with the back key and once with its No button, since
// both ways must bring the banner back. In the scene without a banner the list must stay empty:
// checking visibility alone would miss a needless hide call.
TEST_P(BannerRules, TheDialogHidesAndRestoresTheBannerOnlyWhereTheSceneShowsIt) {
  QuitDialogOptions o;
  o.enableBanner = GetParam().enableBanner;
  load(o);
  size_t before = ads->bannerCalls().size();
  bool visible = ads->bannerVisible();
  EXPECT_EQ(visible, GetParam().enableBanner);
  backPress();
  EXPECT_FALSE(ads->bannerVisible());
  backPress();
  EXPECT_EQ(ads->bannerVisible(), visible);
  backPress();
  EXPECT_FALSE(ads->bannerVisible());
  ASSERT_TRUE(shown("no2"));  // zone B is empty: the small layout
  h.press(test::kNo2);
  h.step();
  h.release();
  h.step();
  EXPECT_FALSE(dialog()->activeSelf());
  EXPECT_EQ(ads->bannerVisible(), visible);
  // Skips the calls that loading made by starting at the length noted before the first press.
  std::vector<std::string> calls(ads->bannerCalls().begin() + static_cast<long>(before), ads->bannerCalls().end());
  EXPECT_EQ(calls, GetParam().callsAfterSetup);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BannerRules,
                         ::testing::Values(BannerCase{true, {"hide", "show", "hide", "show"}},
                                           BannerCase{false, {}}),
                         [](const auto& info) { return info.param.enableBanner ? "Set" : "Clear"; });

// The first press hides xmlTems. The other two find neither popup nor dialog, so they write the
// lookup line and must not pause the game, which nothing could then resume.
TEST_F(FullScreenTest, ASceneWithoutDialogIgnoresTheBackKeyOnceNoPopupIsOpen) {
  QuitDialogOptions o;
  o.withDialog = false;
  o.xmlTems = true;
  load(o);
  backPress();
  EXPECT_FALSE(h.path("xmlTems")->activeSelf());
  backPress();
  backPress();
  EXPECT_EQ(h.world.timeScale(), 1);
  EXPECT_FALSE(h.world.audioPaused());
  EXPECT_EQ(h.logCount("Back key: xmlTems is not there"), 2);
}

// Opens through the message and closes through a direct call, so both routes must lead to the same
// toggle.
TEST_F(FullScreenTest, ShowQuitDialogByNameTogglesLikeTheBackKey) {
  load();
  ASSERT_TRUE(h.find("Main Camera")->sendMessage("showQuitDialog"));
  EXPECT_TRUE(dialog()->activeSelf());
  EXPECT_EQ(h.world.timeScale(), 0);
  screen()->showQuitDialog();
  EXPECT_FALSE(dialog()->activeSelf());
  EXPECT_EQ(h.world.timeScale(), 1);
}

}  // namespace
