// The single promotion picture: the decision at creation, and its two operations called by name.
#include "services/promo/XmlImage.h"

#include <gtest/gtest.h>

#include "remote/ServedGame.h"
#include "services/promo/LoadXmlImage.h"
#include "services/remote/TestConnect.h"

namespace {

// The probe is authored disabled here, so a test sets the flag it reads.
const std::string kServices = R"({"objects": [{"name": "LoadAdsApp", "components": [
  {"type": "TestConnect", "enabled": false}, {"type": "LoadXmlImage"}]}]})";

// The flag chooses between the loader's first sprite and id and its End pair. The component names
// the very object it sits on, which is also the one it deactivates.
std::string pictureScene(bool isFirst) {
  return std::string(R"({"objects": [{"name": "Picture", "components": [{"type": "SpriteRenderer"},
    {"type": "XmlImage", "myXmlImage": "Picture", "isFirst": )") +
         (isFirst ? "true" : "false") + "}]}]}";
}

// Makes a new sprite on each call, so comparing pointers tells the first picture from the End one.
eng::SpritePtr someSprite() {
  return eng::Sprite::create(std::make_shared<eng::Texture>(30, 20), {0, 0, 30, 20}, {0.5f, 0.5f}, 100);
}

// Runs without a server: the test fills in by hand what the probe and the loader would have
// fetched. SetUp() meets every condition for showing either picture, and a test then breaks one of
// them before calling showPicture(), since the component decides when it is created. Members are
// public so that the lambdas in the case table can reach them.
class XmlImageTest : public ::testing::Test {
 public:
  void SetUp() override {
    h.loadJson(kServices, "Splash");
    services = h.find("LoadAdsApp");
    probe = services->get<TestConnect>();
    loader = services->get<LoadXmlImage>();
    h.device.setReachable(true);
    probe->Connected = true;
    loader->mySprite = someSprite();
    loader->GooglePlayId = "com.example.five";
    loader->mySpriteEnd = someSprite();
    loader->GooglePlayIdEnd = "com.example.six";
  }
  // Loading the second scene leaves the services object alive, so the pointers taken in SetUp()
  // stay valid. The lookup by path also returns a deactivated object, which the hiding tests rely
  // on.
  eng::GameObject* showPicture(bool isFirst) {
    h.loadJson(pictureScene(isFirst), "Home");
    return h.path("Picture");
  }
  eng::SpritePtr shown() { return h.path("Picture")->get<eng::SpriteRenderer>()->sprite; }

  test::Harness h;
  eng::GameObject* services = nullptr;
  TestConnect* probe = nullptr;
  LoadXmlImage* loader = nullptr;
};

TEST_F(XmlImageTest, OnlineWithPictureAndIdItShowsItsVariant) {
  auto* first = showPicture(true);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(shown(), loader->mySprite);
  auto* end = showPicture(false);
  EXPECT_TRUE(end->activeSelf());
  EXPECT_EQ(shown(), loader->mySpriteEnd);
}

// The last field is the value expected in the probe's Connected flag once the picture has decided.
struct HideCase {
  const char* name;
  bool isFirst;
  std::function<void(XmlImageTest&)> arrange;
  bool connectedAfter;
};

class XmlImageHides : public XmlImageTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(XmlImageHides, DeactivatesItsObject) {
  // Has to come before the scene is loaded; a change made afterwards would be too late for the
  // decision.
  GetParam().arrange(*this);
  auto* picture = showPicture(GetParam().isFirst);
  EXPECT_FALSE(picture->activeSelf());
  EXPECT_FALSE(shown());
  EXPECT_EQ(probe->Connected, GetParam().connectedAfter);
  // Decided once: a picture arriving later does not bring it back.
  h.step(3);
  EXPECT_FALSE(picture->activeSelf());
}

// Each case breaks one condition and leaves the others met. Without a network the flag, set to
// true in SetUp(), is also expected to drop to false. A missing sprite or a bad id leaves it true.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlImageHides,
    ::testing::Values(
        HideCase{"NoNetwork", true, [](XmlImageTest& t) { t.h.device.setReachable(false); }, false},
        HideCase{"ProbeNotYetSucceeded", true, [](XmlImageTest& t) { t.probe->Connected = false; }, false},
        HideCase{"EndPictureNotThereYet", false, [](XmlImageTest& t) { t.loader->mySpriteEnd = nullptr; }, true},
        HideCase{"FirstPictureFailed", true, [](XmlImageTest& t) { t.loader->mySprite = nullptr; }, true},
        HideCase{"EmptyStoreId", true, [](XmlImageTest& t) { t.loader->GooglePlayId.clear(); }, true},
        HideCase{"StoreIdNoPackageName", false,
                 [](XmlImageTest& t) { t.loader->GooglePlayIdEnd = "com.x&url=http://evil"; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty scene does not remove the services object, because it persists across loads.
// Deactivating it is what makes the lookup by name fail.
TEST_F(XmlImageTest, WithoutTheServicesObjectItHides) {
  h.loadJson(R"({"objects": []})", "Empty");
  h.find("LoadAdsApp")->setActive(false);  // found by name only while active
  auto* picture = showPicture(true);
  EXPECT_FALSE(picture->activeSelf());
}

TEST_F(XmlImageTest, GotoLinkRemovesItAndOpensItsOwnGamesStorePage) {
  auto* picture = showPicture(false);
  ASSERT_TRUE(picture->activeSelf());
  // Destruction takes effect by the next step, after which the raw pointer must not be used. The
  // reference turns false instead.
  eng::Ref<eng::GameObject> ref(picture);
  // The operation is found by its name as text, so renaming the method breaks callers without a
  // compile error.
  EXPECT_TRUE(picture->sendMessage("gotoLink"));
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"market://details?id=com.example.six"}));
  h.step();
  EXPECT_FALSE(ref);
}

TEST_F(XmlImageTest, GotoLinkOnTheFirstPictureOpensTheFirstId) {
  showPicture(true)->sendMessage("gotoLink");
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"market://details?id=com.example.five"}));
}

// The id turns bad after the picture was shown, so the check at creation cannot catch it. gotoLink
// has to check again, and it still removes the picture when it opens nothing.
TEST_F(XmlImageTest, GotoLinkNeverOpensAnIdThatIsNoPackageName) {
  auto* picture = showPicture(true);
  eng::Ref<eng::GameObject> ref(picture);
  loader->GooglePlayId = "com.a/../b?x=1";
  picture->sendMessage("gotoLink");
  EXPECT_TRUE(h.device.openedLinks().empty());
  h.step();
  EXPECT_FALSE(ref);
}

// Closing the picture takes the same removal path as gotoLink but opens no store page.
TEST_F(XmlImageTest, DestroyXmlImageOnlyRemovesIt) {
  auto* picture = showPicture(true);
  eng::Ref<eng::GameObject> ref(picture);
  EXPECT_TRUE(picture->sendMessage("DestroyXmlImage"));
  h.step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(h.device.openedLinks().empty());
}

/// The whole run: records, pictures and probe from the development server.
class XmlImageServed : public served::ServedGame {};

// The first picture and the probe are ready before the End picture is. An End picture created in
// that gap hides for good, and only a new one created after the download shows.
TEST_F(XmlImageServed, AnEndPictureCreatedInTheFirstSecondsHidesLaterOnesShow) {
  h.device.setReachable(true);
  h.loadJson(served::servicesScene(R"({"type": "LoadRemotePolicy"}, {"type": "TestConnect"},
    {"type": "LoadAdsInApp"}, {"type": "LoadAdsInApp_ZoneB"}, {"type": "LoadXmlImage"})"),
             "Splash");
  auto* probe = h.find("LoadAdsApp")->get<TestConnect>();
  auto* loader = h.find("LoadAdsApp")->get<LoadXmlImage>();
  ASSERT_TRUE(stepUntil([&] { return probe->Connected && loader->mySprite; }));
  // Keeps the test inside the gap it is about: the next check needs mySpriteEnd to be still
  // missing.
  ASSERT_LT(h.world.time(), 3.0);
  h.loadJson(pictureScene(false), "Home");
  EXPECT_FALSE(h.path("Picture")->activeSelf());
  h.loadJson(pictureScene(true), "Home");
  EXPECT_TRUE(h.path("Picture")->activeSelf());

  ASSERT_TRUE(stepUntil([&] { return loader->mySpriteEnd != nullptr; }));
  h.loadJson(pictureScene(false), "Home");
  auto* picture = h.path("Picture");
  ASSERT_TRUE(picture->activeSelf());
  EXPECT_EQ(picture->get<eng::SpriteRenderer>()->sprite, loader->mySpriteEnd);
  picture->sendMessage("gotoLink");
  // This id comes from the records the server delivers, so it has to change along with them.
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"market://details?id=com.tobbelwick.farm"}));
}

// The menu's first picture is an ad over the whole view: its close button is a fifth of the view high
// and works from the picture's first frame, as does the picture itself.
TEST_F(XmlImageTest, TheMenusPictureClosesAndOpensFromItsFirstFrame) {
  for (bool close : {true, false}) {
    SCOPED_TRACE(close ? "close" : "picture");
    const size_t before = h.device.openedLinks().size();
    h.load("Home");
    eng::GameObject* popup = h.find("xmlTems");
    ASSERT_NE(popup, nullptr);
    eng::GameObject* button = h.path("xmlTems/Close");
    float across = 2 * button->get<eng::CircleCollider2D>()->radius * button->worldScale().y;
    EXPECT_GE(across, 0.12f * 6);  // the view is 6 units high
    h.tap((close ? button : h.path("xmlTems/Picture"))->worldPosition().xy());
    h.run(0.4f);  // the press springs, then acts
    EXPECT_EQ(h.find("xmlTems"), nullptr);
    std::vector<std::string> opened(h.device.openedLinks().begin() + before, h.device.openedLinks().end());
    EXPECT_EQ(opened,
              close ? std::vector<std::string>{} : std::vector<std::string>{"market://details?id=com.example.five"});
  }
}

}  // namespace
