// The zone AC and ACEnd tiles: one quarter a second in a fixed order, each with its own store id,
// blank while offline and resuming at the next step.
#include "services/promo/AppInAppAds.h"

#include <gtest/gtest.h>

#include "app/QuitDialogScene.h"

namespace {

const char* kIds = "com.example.q0,com.example.q1,com.example.q2,com.example.q3";

std::string tileScene(bool isFirst) {
  return std::string(R"({"objects": [
    {"name": "LoadAdsApp", "components": [{"type": "TestConnect", "enabled": false}]},
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Back", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Tile", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [2, 2]},
      {"type": "AppInAppAds", "renderBG": "Back", "isFirst": )") +
         (isFirst ? "true" : "false") + "}]}]}";
}

struct AppInAppAdsTest : ::testing::Test {
  void SetUp() override {
    AppInAppGetter::resetForTests();
    h.device.setReachable(true);
  }
  void TearDown() override { AppInAppGetter::resetForTests(); }
  void load(bool isFirst = true, bool online = true) {
    h.loadJson(tileScene(isFirst));
    h.find("LoadAdsApp")->get<TestConnect>()->Connected = online;
    tile = h.find("Tile")->get<AppInAppAds>();
  }
  void setOnline(bool on) { h.find("LoadAdsApp")->get<TestConnect>()->Connected = on; }
  /// Zone AC as its loader leaves it: length 2, one entry in slot 0 with a 40 x 20 grid picture.
  void fillZoneAC(const std::string& ids = kIds) {
    AppInAppGetter::SetLengthGameZoneAC(2);
    AppInAppGetter::PushGame_ZoneAC(ids, test::pictureSprite(40, 20));
  }
  /// The quarter in view by its rectangle: 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right;
  /// -1 for none.
  int quarter() {
    auto& s = h.find("Tile")->get<eng::SpriteRenderer>()->sprite;
    if (!s) return -1;
    EXPECT_EQ(s->rect.w, 20);
    EXPECT_EQ(s->rect.h, 10);
    return (s->rect.y == 0 ? 2 : 0) + (s->rect.x == 0 ? 0 : 1);
  }
  /// Steps until the game time reaches `t` seconds.
  void until(double t) {
    while (h.world.time() < t) h.step();
  }
  bool colliderOn() { return h.find("Tile")->get<eng::BoxCollider2D>()->enabled(); }
  bool backOn() { return h.find("Back")->get<eng::SpriteRenderer>()->enabled(); }
  test::Harness h;
  AppInAppAds* tile = nullptr;
};

TEST_F(AppInAppAdsTest, TheFirstStepComesAtOnceAndTheCycleRunsOneQuarterASecond) {
  fillZoneAC();
  load();
  h.step();
  EXPECT_EQ(quarter(), 2);
  EXPECT_EQ(tile->linkConnect, "com.example.q2");
  EXPECT_TRUE(colliderOn());
  EXPECT_TRUE(backOn());
  const int order[] = {3, 0, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    int q = order[i];
    until(i + 0.95);
    int before = quarter();
    until(i + 1.05);
    EXPECT_NE(quarter(), before);
    EXPECT_EQ(quarter(), q);
    EXPECT_EQ(tile->linkConnect, "com.example.q" + std::to_string(q));
  }
}

TEST_F(AppInAppAdsTest, APressOpensTheStorePageOfTheQuarterInViewAlsoWhilePaused) {
  fillZoneAC();
  load();
  h.step();
  h.run(1);  // lower-right
  h.world.setTimeScale(0);
  h.press({0, 0});
  h.step();
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"market://details?id=com.example.q3"}));
}

TEST_F(AppInAppAdsTest, ATileCreatedBeforeTheEntryStartsAtTheLowerLeftOnceItArrives) {
  load();
  h.run(2.5f);
  EXPECT_EQ(quarter(), -1);
  EXPECT_EQ(tile->step(), 0);
  fillZoneAC();
  h.run(0.6f);
  EXPECT_EQ(quarter(), 2);
  EXPECT_EQ(tile->linkConnect, "com.example.q2");
}

TEST_F(AppInAppAdsTest, GoingOfflineBlanksAtOnceAndComingBackResumesAtTheNextStep) {
  fillZoneAC();
  load();
  h.step();
  h.run(1);
  ASSERT_EQ(quarter(), 3);
  setOnline(false);
  h.step();
  EXPECT_EQ(quarter(), -1);
  EXPECT_FALSE(colliderOn());
  EXPECT_FALSE(backOn());
  h.run(3);
  EXPECT_EQ(quarter(), -1);
  EXPECT_EQ(tile->step(), 2);
  h.press({0, 0});
  h.step();
  h.release();
  h.step();
  EXPECT_TRUE(h.device.openedLinks().empty());
  setOnline(true);
  h.run(1);
  EXPECT_EQ(quarter(), 0);  // the step after the lower-right
  EXPECT_TRUE(colliderOn());
  EXPECT_TRUE(backOn());
}

TEST_F(AppInAppAdsTest, AnEndTileBeforeTheEndRecordShowsNothing) {
  fillZoneAC();
  load(false);
  h.run(3);
  EXPECT_EQ(quarter(), -1);
  EXPECT_EQ(tile->step(), 0);
  AppInAppGetter::SetLengthGameZoneACEnd(2);
  AppInAppGetter::PushGame_ZoneACEnd(kIds, test::pictureSprite(40, 20));
  h.run(1);
  EXPECT_EQ(quarter(), 2);
}

TEST_F(AppInAppAdsTest, AStepWhoseIdIsMissingShowsAndOpensNothing) {
  fillZoneAC("com.example.q0,com.example.q1,com.example.q2");
  load();
  h.step();
  EXPECT_EQ(quarter(), 2);
  h.run(1);  // lower-right would go with id 3
  EXPECT_EQ(tile->step(), 2);
  EXPECT_EQ(quarter(), -1);
  EXPECT_FALSE(colliderOn());
  EXPECT_FALSE(backOn());
  EXPECT_TRUE(tile->linkConnect.empty());
  h.run(1);
  EXPECT_EQ(quarter(), 0);
  EXPECT_EQ(tile->linkConnect, "com.example.q0");
}

TEST_F(AppInAppAdsTest, AFailedPictureOrNoServicesObjectLeavesTheTileAsAuthored) {
  AppInAppGetter::SetLengthGameZoneAC(2);
  AppInAppGetter::PushGame_ZoneAC("", nullptr);  // what the loader pushes when the picture fails
  load();
  h.run(2);
  EXPECT_EQ(quarter(), -1);
  EXPECT_TRUE(colliderOn());  // as authored
  AppInAppGetter::resetForTests();
  fillZoneAC();
  h.loadJson(tileScene(true));
  h.find("LoadAdsApp")->setActive(false);
  h.loadJson(tileScene(true));  // a tile that finds no probe counts as offline
  h.run(2);
  EXPECT_EQ(quarter(), -1);
}

}  // namespace
