// The quit dialog's zone-B tiles: two different games at every opening, nothing offline, and the small
// layout when a tile has nothing to show.
#include "services/promo/AppInAppAdsZoneB.h"

#include <gtest/gtest.h>

#include "app/QuitDialogScene.h"

namespace {

// Drives the quit dialog through the back key and reads its state from the scene. The tests toggle
// in pairs, one press to open and one to close, so a missing toggle would turn every later opening
// into a closing.
struct AppInAppAdsZoneBTest : ::testing::Test, test::ShellGame {
  void toggle() {
    h.back();
    h.step();
  }
  AppInAppAdsZoneB* tile(const char* name) { return h.path(std::string("DialogQuit/") + name)->get<AppInAppAdsZoneB>(); }
  // Needs both an enabled renderer and a sprite, because either one alone leaves nothing to see.
  bool pictureShown(const char* name) {
    auto* r = h.path(std::string("DialogQuit/") + name)->get<eng::SpriteRenderer>();
    return r->enabled() && r->sprite;
  }
};

TEST_F(AppInAppAdsZoneBTest, EveryOpeningOnlineShowsTwoDifferentGames) {
  test::fillZoneB(4);
  load();
  for (int opening = 0; opening < 20; ++opening) {
    toggle();
    ASSERT_TRUE(dialog()->activeSelf());
    // Copies both ids while the dialog is open, since a later opening may give the tiles other
    // games.
    std::string a = tile("img1")->linkConnect, b = tile("img2")->linkConnect;
    EXPECT_NE(a, b) << "opening " << opening;
    EXPECT_TRUE(pictureShown("img1"));
    EXPECT_TRUE(pictureShown("img2"));
    EXPECT_TRUE(shown("no1"));  // the full layout stayed
    toggle();
  }
}

// Opens the dialog once before any game is loaded and once offline. Neither may leave the two
// tiles out of step, so ten normal openings must still show different pairs.
TEST_F(AppInAppAdsZoneBTest, OpeningsWithNothingToPickDoNotShiftThePairs) {
  load();
  toggle();  // zone B not loaded yet: no pick counts
  EXPECT_TRUE(shown("no2"));
  toggle();
  setOnline(false);
  toggle();  // offline: no pick at all
  toggle();
  setOnline(true);
  test::fillZoneB(4);
  for (int opening = 0; opening < 10; ++opening) {
    toggle();
    EXPECT_NE(tile("img1")->linkConnect, tile("img2")->linkConnect) << "opening " << opening;
    toggle();
  }
}

TEST_F(AppInAppAdsZoneBTest, WithFewerGamesATileThatPicksAnEmptySlotSwitchesToTheSmallLayout) {
  test::fillZoneB(2);
  load();
  bool sawSmall = false;
  for (int opening = 0; opening < 20; ++opening) {
    toggle();
    bool small = shown("no2");
    sawSmall = sawSmall || small;
    // Exactly one of the two layouts may be in view at each opening.
    EXPECT_EQ(small, !shown("no1"));
    // In the small layout a tile may have no game, so the ids are compared only in the full one.
    if (!small) {
      EXPECT_NE(tile("img1")->linkConnect, tile("img2")->linkConnect);
    }
    toggle();
  }
  EXPECT_TRUE(sawSmall);  // slots 2 and 3 are empty
}

TEST_F(AppInAppAdsZoneBTest, OfflineTheActiveTilesAreTurnedOffAndBothHidden) {
  test::fillZoneB(4);
  load();
  toggle();
  // Makes sure that the tiles were on before going offline; otherwise the checks below could pass
  // on tiles that never showed anything.
  ASSERT_TRUE(pictureShown("img1"));
  toggle();
  setOnline(false);
  toggle();
  for (const char* t : {"img1", "img2"}) {
    EXPECT_FALSE(shown(t));
    EXPECT_FALSE(h.path(std::string("DialogQuit/") + t)->get<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(h.path(std::string("DialogQuit/") + t)->get<eng::BoxCollider2D>()->enabled());
  }
  // Back online the tiles come back with new games.
  toggle();
  setOnline(true);
  toggle();
  EXPECT_TRUE(pictureShown("img1"));
  EXPECT_TRUE(h.path("DialogQuit/img1")->get<eng::BoxCollider2D>()->enabled());
}

TEST_F(AppInAppAdsZoneBTest, ATileNeverOpensAnIdThatIsNoPackageName) {
  AppInAppGetter::SetLengthGameZoneB(1);
  AppInAppGetter::PushGame_ZoneB("com.x&url=http://evil", test::pictureSprite());
  load();
  auto* t = h.path("DialogQuit/img1")->get<AppInAppAdsZoneB>();
  h.path("DialogQuit")->setActive(true);
  // Set after the dialog is activated, so a pick made on activation cannot replace it. Characters
  // such as & and : cannot occur in an Android package name, so the press must open no link.
  t->linkConnect = "com.x&url=http://evil";
  h.press(test::kImg1);
  h.step();
  EXPECT_TRUE(h.device.openedLinks().empty());
}

}  // namespace
