// The zone AC and ACEnd grid loader, with pictures from the development server.
#include "services/promo/LoadAdsInApp.h"

#include <gtest/gtest.h>

#include "remote/ServedGame.h"
#include "services/promo/AppInAppGetter.h"

namespace {

// This loader registers the whole list as the link of one entry, and does not split it over slots
// as the zone-B loader does.
const std::string kIds = "com.example.one,com.example.two,com.example.three,com.example.four";

// Nothing is parsed until a test calls ParseDataServer() for zone AC or ParseDataServerEnd() for
// zone ACEnd. Either call sizes its zone at once, and the entry is pushed when the download ends,
// in success or failure. Tests can therefore check the length right away but must settle() before
// reading an entry.
class LoadAdsInAppTest : public served::ServedGame {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the scene and the loader's address depend on the
    // running server.
    ServedGame::SetUp();
    h.loadJson(served::servicesScene(R"({"type": "LoadAdsInApp"})"));
    loader = h.find("LoadAdsApp")->get<LoadAdsInApp>();
    ASSERT_NE(loader, nullptr);
  }
  void settle() {
    ASSERT_TRUE(stepUntil([&] { return idle(); }));
    h.step();
  }

  LoadAdsInApp* loader = nullptr;
};

TEST_F(LoadAdsInAppTest, ZoneAcGetsTheWholeListAndTheWholePicture) {
  loader->ParseDataServer(kIds, "promo/grid_ac.png");
  EXPECT_EQ(AppInAppGetter::TimeDelayImage_ZoneAC, 2.0f);
  EXPECT_EQ(AppInAppGetter::LengthZoneAC, 2);  // the feed item and the empty one
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());
  settle();
  auto g = AppInAppGetter::GetGame_ZoneAC();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetLink(), kIds);
  ASSERT_TRUE(g->GetImage());
  const eng::Sprite& s = *g->GetImage();
  EXPECT_EQ(s.rect.x, 0);
  EXPECT_EQ(s.rect.y, 0);
  EXPECT_EQ(s.rect.w, 512);
  EXPECT_EQ(s.rect.h, 512);
  EXPECT_EQ(s.pivot, (eng::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(s.pixelsPerUnit, 100.0f);
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneACEnd());
}

TEST_F(LoadAdsInAppTest, ZoneAcEndIsLoadedTheSameWay) {
  loader->ParseDataServerEnd(kIds, server->url("/promo/grid_acend.png"));
  // The delay of 2 comes with ParseDataServer() only. After the End call alone it reads 0.
  EXPECT_EQ(AppInAppGetter::TimeDelayImage_ZoneAC, 0.0f);
  EXPECT_EQ(AppInAppGetter::LengthZoneACEnd, 2);
  settle();
  auto g = AppInAppGetter::GetGame_ZoneACEnd();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetLink(), kIds);
  EXPECT_TRUE(g->GetImage());
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());
}

// A failed download still pushes an entry, but with the link emptied although the ids were valid.
// Getting an entry therefore does not mean there is something to show.
TEST_F(LoadAdsInAppTest, AFailedDownloadGivesAnEmptyEntry) {
  server->setOverride("/promo/grid_ac.png", {.status = 404});
  loader->ParseDataServer(kIds, "promo/grid_ac.png");
  loader->ParseDataServerEnd(kIds, "promo/missing.png");
  settle();
  for (auto g : {AppInAppGetter::GetGame_ZoneAC(), AppInAppGetter::GetGame_ZoneACEnd()}) {
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetLink(), "");
    EXPECT_FALSE(g->GetImage());
  }
}

// The first call works on the feed item and uses it up, so a second call meets the empty one. It
// still sizes the zone again, which throws away the entry already loaded, so ParseDataServer() is
// good for one call per run.
TEST_F(LoadAdsInAppTest, ASecondCallFindsTheEmptyItemAndLoadsNothing) {
  loader->ParseDataServer(kIds, "promo/grid_ac.png");
  settle();
  ASSERT_TRUE(AppInAppGetter::GetGame_ZoneAC());
  int before = server->requestCount("/promo/grid_ac.png");
  loader->ParseDataServer(kIds, "promo/grid_ac.png");
  settle();
  EXPECT_EQ(server->requestCount("/promo/grid_ac.png"), before);
  EXPECT_EQ(AppInAppGetter::LengthZoneAC, 2);
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());  // re-sizing dropped the entry
}

// The text is split at the triple marks: the first piece becomes the link and the second the
// picture path. The rest is dropped, and the picture passed as second argument is never requested.
TEST_F(LoadAdsInAppTest, AHashMarkListIsCutThere) {
  loader->ParseDataServer("com.a###promo/grid_ac.png###rest", "promo/none.png");
  settle();
  EXPECT_EQ(server->requestCount("/promo/grid_ac.png"), 1);
  EXPECT_EQ(server->requestCount("/promo/none.png"), 0);
  auto g = AppInAppGetter::GetGame_ZoneAC();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetLink(), "com.a");
  EXPECT_TRUE(g->GetImage());
}

// The commas stay, so "com.d" remains the fourth piece and still matches its place in the grid
// picture.
TEST_F(LoadAdsInAppTest, IdsThatAreNoPlainPackageNameAreEmptiedInPlace) {
  loader->ParseDataServer("com.a,com.b&launch=true,com.c d,com.d", "promo/grid_ac.png");
  settle();
  auto g = AppInAppGetter::GetGame_ZoneAC();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetLink(), "com.a,,,com.d");
}

// RequestFromServer() only stores the body and hands nothing to the parser, so the zone stays
// unsized.
TEST_F(LoadAdsInAppTest, RequestFromServerKeepsTheBody) {
  EXPECT_EQ(loader->LinkServer, server->url("/promo/feed.txt"));
  loader->RequestFromServer();
  settle();
  std::ifstream in(served::projectServerDir() / "promo/feed.txt");
  std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(loader->jsonData(), expected);
  // Guards the comparison above: if the file could not be opened, the expected text would be empty
  // and would match an empty body.
  EXPECT_FALSE(loader->jsonData().empty());
  EXPECT_EQ(AppInAppGetter::LengthZoneAC, 0);  // nothing more
}

}  // namespace
