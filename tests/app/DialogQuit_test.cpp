// The quit dialog: its layout by connectivity, its tiles, and its buttons while the game is paused.
#include "app/DialogQuit.h"

#include <gtest/gtest.h>

#include "app/QuitDialogScene.h"
#include "main/GameIdentity.h"
#include "services/promo/AppInAppAdsZoneB.h"

using test::QuitDialogOptions;

namespace {

// The shared base supplies the harness, the scene loader, the online switch and the dialog lookup;
// what is added here is input and a compact picture of the layout.
struct DialogQuitTest : ::testing::Test, test::ShellGame {
  /// The back key, which opens or closes the dialog.
  void open() {
    h.back();
    h.step();
  }
  // Press and release fall in separate frames, so the game sees a complete tap rather than two
  // changes within one frame.
  void pressAt(eng::Vec2 p) {
    h.press(p);
    h.step();
    h.release();
    h.step();
  }
  /// Which of the layout's objects are shown, in the order bg1 bg2 rateButt frames no1 yes1 no2 yes2 img1 img2.
  std::string layout() {
    // One digit per object gives the whole layout in a single comparison, and a failure shows by
    // position which object differs.
    std::string r;
    for (const char* c : {"bg1", "bg2", "rateButt", "frames", "no1", "yes1", "no2", "yes2", "img1", "img2"})
      r += shown(c) ? '1' : '0';
    return r;
  }
  // Read by position: bg1, rateButt, frames, no1, yes1 and both tiles are shown; bg2, no2 and yes2
  // are not.
  static constexpr const char* kFull = "1011110011";
  // Shows bg2, no2 and yes2 alone.
  static constexpr const char* kSmallNoTiles = "0100001100";
};

// Four games are available, so the missing pick can be due only to being offline. The second
// opening starts with a tile forced active and must still end with its picture and its collider
// off.
TEST_F(DialogQuitTest, OfflineItOpensSmallWithoutTilesAndMakesNoPick) {
  test::fillZoneB(4);
  load({}, false);
  open();
  EXPECT_EQ(layout(), kSmallNoTiles);
  EXPECT_EQ(AppInAppGetter::lastPickZoneB(), 0);
  h.path("DialogQuit/img1")->setActive(true);  // a tile is active when the dialog next opens offline
  open();  // closes
  open();
  EXPECT_EQ(layout(), kSmallNoTiles);
  auto* tile = h.path("DialogQuit/img1");
  EXPECT_FALSE(tile->get<eng::SpriteRenderer>()->enabled());
  EXPECT_FALSE(tile->get<eng::BoxCollider2D>()->enabled());
}

// Comparing the two links is what proves the games differ; the first must also be non-empty,
// otherwise one blank tile would pass.
TEST_F(DialogQuitTest, OnlineWithGamesItOpensFullWithTwoDifferentGames) {
  test::fillZoneB(4);
  load();
  open();
  EXPECT_EQ(layout(), kFull);
  auto* t1 = h.path("DialogQuit/img1")->get<AppInAppAdsZoneB>();
  auto* t2 = h.path("DialogQuit/img2")->get<AppInAppAdsZoneB>();
  EXPECT_FALSE(t1->linkConnect.empty());
  EXPECT_NE(t1->linkConnect, t2->linkConnect);
  EXPECT_TRUE(h.path("DialogQuit/img1")->get<eng::BoxCollider2D>()->enabled());
}

// Zone B is left empty here. Nothing to promote is discovered during the first opening, so the
// tiles remain active then; the second opening already knows it and turns off the collider
// beforehand.
TEST_F(DialogQuitTest, OnlineWithNothingToPromoteItSwitchesToTheSmallLayoutAtOnce) {
  load();
  open();
  // The tiles stay as they left themselves: active, showing nothing, opening nothing.
  EXPECT_EQ(layout(), "0100001111");
  pressAt(test::kImg1);
  EXPECT_TRUE(h.device.openedLinks().empty());
  open();
  open();
  EXPECT_EQ(layout(), "0100001111");
  EXPECT_FALSE(h.path("DialogQuit/img1")->get<eng::BoxCollider2D>()->enabled());  // known now: turned off first
}

// The device is online and games are available, so only the absent services object can lead to the
// small layout.
TEST_F(DialogQuitTest, WithoutTheServicesObjectItCountsAsOffline) {
  test::fillZoneB(4);
  QuitDialogOptions o;
  o.withServices = false;
  load(o);
  open();
  EXPECT_EQ(layout(), kSmallNoTiles);
}

// The calls to open alternate between opening and closing. Connectivity is switched while the
// dialog is closed, and each reopening must follow the new state: small, then full, then small.
TEST_F(DialogQuitTest, ConnectivityIsReadAnewAtEachOpening) {
  test::fillZoneB(4);
  load({}, false);
  open();
  EXPECT_EQ(layout(), kSmallNoTiles);
  open();
  setOnline(true);
  open();
  EXPECT_EQ(layout(), kFull);
  open();
  setOnline(false);
  open();
  EXPECT_EQ(layout(), kSmallNoTiles);
}

// The dialog, pause and quit fields describe the state after the press. An empty link means that
// none may be opened.
struct ButtonCase {
  const char* name;
  bool online;
  eng::Vec2 at;
  bool dialogAfter;
  bool paused;
  bool quit;
  const char* link;
};

struct DialogButtons : DialogQuitTest, ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DialogButtons, ActOnThePressWhileTheGameIsPaused) {
  const ButtonCase& c = GetParam();
  // Online rows need games to promote, or the dialog would fall back to the small layout and the
  // full layout's buttons would not be there to press.
  if (c.online) test::fillZoneB(4);
  load({}, c.online);
  open();
  // Without a running pause the rows would prove nothing about input at time scale 0, so the test
  // stops here if there is none.
  ASSERT_EQ(h.world.timeScale(), 0);
  h.press(c.at);
  h.step();  // the press alone acts
  EXPECT_EQ(dialog()->activeSelf(), c.dialogAfter);
  EXPECT_EQ(h.device.quitRequested(), c.quit);
  std::vector<std::string> links;
  if (*c.link) links.push_back(c.link);
  EXPECT_EQ(h.device.openedLinks(), links);
  // Either answer resumes time and sound; the rate button leaves the pause as it is.
  EXPECT_EQ(h.world.timeScale(), c.paused ? 0 : 1);
  EXPECT_EQ(h.world.audioPaused(), c.paused);
}

// Yes asks the device to quit and ends the pause but leaves the dialog up, while No closes it.
// HiddenRate presses the rate button's place in the small layout, where nothing may react: the
// dialog stays, the pause holds and no link opens.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogButtons,
    ::testing::Values(ButtonCase{"FullNo", true, test::kNo1, false, false, false, ""},
                      ButtonCase{"FullYes", true, test::kYes1, true, false, true, ""},
                      ButtonCase{"Rate", true, test::kRate, true, true, false,
                                 "market://details?id=com.Tobbelwick.Quillamere"},
                      ButtonCase{"SmallNo", false, test::kNo2, false, false, false, ""},
                      ButtonCase{"SmallYes", false, test::kYes2, true, false, true, ""},
                      ButtonCase{"HiddenRate", false, test::kRate, true, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The tile's identifier is read before the press, so the link is compared with the game that was
// on display at that moment.
TEST_F(DialogQuitTest, ATilePressedDuringThePauseAsksForItsStorePage) {
  test::fillZoneB(4);
  load();
  open();
  std::string id = h.path("DialogQuit/img2")->get<AppInAppAdsZoneB>()->linkConnect;
  h.press(test::kImg2);
  h.step();
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"market://details?id=" + id}));
  EXPECT_TRUE(dialog()->activeSelf());
}

TEST_F(DialogQuitTest, TheStorePackageIsTheConfiguredOne) {
  EXPECT_EQ(game::GameIdentity{}.storePackage, DialogQuit::kDefaultURL);
  // The package is static and outlives this test. It is put back through applyIdentity before the
  // last check, and the link can still be compared afterwards because the device has recorded it.
  DialogQuit::myURL = "com.example.other";
  test::fillZoneB(4);
  load();
  open();
  h.press(test::kRate);
  h.step();
  game::applyIdentity({});
  EXPECT_EQ(DialogQuit::myURL, DialogQuit::kDefaultURL);
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"market://details?id=com.example.other"}));
}

// A true result means the message found its method. For OtherGame that is the whole effect: dialog
// and pause stay as they were. QuitGame restores time and sound as well as asking to quit.
TEST_F(DialogQuitTest, ByNameOtherGameDoesNothingAndQuitGameEndsThePause) {
  load({}, false);
  open();
  EXPECT_TRUE(dialog()->sendMessage("OtherGame"));
  EXPECT_TRUE(dialog()->activeSelf());
  EXPECT_EQ(h.world.timeScale(), 0);
  EXPECT_TRUE(dialog()->sendMessage("QuitGame"));
  EXPECT_EQ(h.world.timeScale(), 1);
  EXPECT_FALSE(h.world.audioPaused());
  EXPECT_TRUE(h.device.quitRequested());
}

}  // namespace
