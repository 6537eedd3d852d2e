// The single-picture loader, with pictures from the development server.
#include "services/promo/LoadXmlImage.h"

#include <gtest/gtest.h>

#include "remote/ServedGame.h"

namespace {

// Each parse call stores its link and id at once and fills its sprite only when the download is
// done. Mind the argument order: the picture comes first and the id second, the reverse of
// LoadAdsInApp.
class LoadXmlImageTest : public served::ServedGame {
 protected:
  void SetUp() override {
    ServedGame::SetUp();
    h.loadJson(served::servicesScene(R"({"type": "LoadXmlImage"})"));
    loader = h.find("LoadAdsApp")->get<LoadXmlImage>();
    ASSERT_NE(loader, nullptr);
  }
  void settle() {
    ASSERT_TRUE(stepUntil([&] { return idle(); }));
    h.step();
  }
  LoadXmlImage* loader = nullptr;
};

TEST_F(LoadXmlImageTest, BothPicturesArriveWithTheirIds) {
  loader->ParseDataServer("promo/single_first.png", "com.example.five");
  loader->ParseDataServerEnd(server->url("/promo/single_end.png"), "com.example.six");
  EXPECT_EQ(loader->GooglePlayId, "com.example.five");
  EXPECT_EQ(loader->imageLink, "promo/single_first.png");
  EXPECT_EQ(loader->GooglePlayIdEnd, "com.example.six");
  EXPECT_FALSE(loader->mySprite);
  settle();
  for (auto* s : {loader->mySprite.get(), loader->mySpriteEnd.get()}) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect.w, 600);
    EXPECT_EQ(s->rect.h, 360);
    EXPECT_EQ(s->pivot, (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s->pixelsPerUnit, 100.0f);
  }
  EXPECT_TRUE(h.find("LoadAdsApp")->persistent());
}

// The id stays even when its picture fails, so the id alone does not tell whether there is
// anything to show.
TEST_F(LoadXmlImageTest, AFailedDownloadLeavesNoSprite) {
  server->setOverride("/promo/single_first.png", {.status = 503});
  loader->ParseDataServer("promo/single_first.png", "com.example.five");
  loader->ParseDataServerEnd("promo/not-there.png", "com.example.six");
  settle();
  EXPECT_FALSE(loader->mySprite);
  EXPECT_FALSE(loader->mySpriteEnd);
  EXPECT_EQ(loader->GooglePlayId, "com.example.five");
}

// The id check and the download are independent: a refused id is stored as empty while the picture
// still loads.
TEST_F(LoadXmlImageTest, AnIdThatIsNoPlainPackageNameIsKeptAsNone) {
  loader->ParseDataServer("promo/single_first.png", "com.x&referrer=evil");
  settle();
  EXPECT_TRUE(loader->mySprite);
  EXPECT_EQ(loader->GooglePlayId, "");
}

}  // namespace
