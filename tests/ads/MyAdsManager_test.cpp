/*
 * Drives the static ad manager through a fake ad service that records created ads, load calls,
 * banner calls and shows. Loading a Splash scene creates the ads, and stepping the world lets
 * their loads finish and runs the managers' first frame; the tests then call the static methods
 * and read the recorder. The manager's state is static and outlives a scene or a runtime, so the
 * fixtures reset it around the tests. One fixture uses the shared harness, the other builds its
 * own runtime to supply configured identifiers.
 */
#include "ads/MyAdsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/SceneFiles.h"
#include "main/GameIdentity.h"
#include "main/Runtime.h"
#include "support/FakeAds.h"
#include "support/Harness.h"

using eng::ads::FakeAds;
using Kind = FakeAds::Kind;

namespace {

const char* kSplash = R"({"objects": [{"name": "Ads", "components": [{"type": "MyAdsManager"}]}]})";
const char* kSplashTwice = R"({"objects": [{"name": "Ads", "components": [{"type": "MyAdsManager"}]},
                                           {"name": "Ads2", "components": [{"type": "MyAdsManager"}]}]})";

struct MyAdsManagerTest : ::testing::Test {
  void SetUp() override {
    MyAdsManager::resetForTests();
    auto owned = std::make_unique<FakeAds>();
    // Keep the raw pointer before the move: the runtime owns the fake from then on, and this is
    // only a view into it.
    ads = owned.get();
    h.rt->setAds(std::move(owned));
  }
  void TearDown() override { MyAdsManager::resetForTests(); }
  /// Closes the shown interstitial and lets the renewed one load.
  void closeAndReload() {
    // A failed ASSERT returns from this helper only, so the calling test is marked failed but
    // carries on.
    ASSERT_TRUE(ads->closeInterstitial());
    // The first step handles the close and creates the new interstitial; the second finishes its
    // load.
    h.step(2);
  }
  test::Harness h;
  FakeAds* ads = nullptr;
};

TEST_F(MyAdsManagerTest, SetsUpOnceAndEveryManagerHidesTheBannerInItsFirstFrame) {
  h.loadJson(kSplashTwice, "Splash");
  // Two managers in the scene, yet one banner and one interstitial: setup runs once for both.
  ASSERT_EQ(ads->created().size(), 2u);
  EXPECT_EQ(ads->created()[0].kind, Kind::Banner);
  EXPECT_EQ(ads->created()[0].unitId, MyAdsManager::kDefaultBannerId);
  EXPECT_EQ(ads->created()[0].size, eng::ads::AdSize::SmartBanner);
  EXPECT_EQ(ads->created()[0].position, eng::ads::AdPosition::Top);
  EXPECT_EQ(ads->created()[1].kind, Kind::Interstitial);
  EXPECT_EQ(ads->created()[1].unitId, MyAdsManager::kDefaultInterstitialId);
  EXPECT_EQ(ads->loadCalls(Kind::Banner), 1);
  EXPECT_EQ(ads->loadCalls(Kind::Interstitial), 1);
  h.step();
  // One hide from each manager, although they share the banner.
  EXPECT_EQ(ads->bannerCalls(), (std::vector<std::string>{"hide", "hide"}));
  EXPECT_FALSE(ads->bannerVisible());
  EXPECT_TRUE(MyAdsManager::interstitial->isLoaded());

  // Make the banner visible first, so that the hide by the reloaded scene's manager has an effect
  // to observe.
  MyAdsManager::ShowBanner();
  EXPECT_TRUE(ads->bannerVisible());
  h.loadJson(kSplash, "Splash");  // the splash again: a new manager, no new ads
  h.step();
  EXPECT_EQ(ads->created().size(), 2u);
  EXPECT_EQ(ads->bannerCalls(), (std::vector<std::string>{"hide", "hide", "show", "hide"}));
  EXPECT_FALSE(ads->bannerVisible());
}

/// The publisher's 16 digits and the unit's 10 of an identifier of the form "ca-app-pub-P/U"; empty when
/// it is not of that form.
std::pair<std::string, std::string> unitParts(const std::string& id) {
  const std::string prefix = "ca-app-pub-";
  auto digits = [](const std::string& s) {
    // all_of accepts an empty string; the length check below rules that case out.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The prefix has 11 characters, so the slash sits at index 27, the unit starts at 28 and the
  // whole is 38 long. The length is tested first, which keeps the index and the substr calls in
  // range.
  if (id.size() != prefix.size() + 16 + 1 + 10 || id.rfind(prefix, 0) != 0 || id[prefix.size() + 16] != '/') return {};
  std::string publisher = id.substr(prefix.size(), 16), unit = id.substr(prefix.size() + 17);
  if (!digits(publisher) || !digits(unit)) return {};
  return {publisher, unit};
}

TEST_F(MyAdsManagerTest, UnitIdentifiersHaveTheNetworksForm) {
  const std::string b = MyAdsManager::kDefaultBannerId, i = MyAdsManager::kDefaultInterstitialId;
  const auto banner = unitParts(b), inter = unitParts(i);
  ASSERT_FALSE(banner.first.empty()) << b;
  ASSERT_FALSE(inter.first.empty()) << i;
  // Both units belong to one publisher but must be distinct, or banner and interstitial would
  // share a unit.
  EXPECT_EQ(banner.first, inter.first);
  EXPECT_NE(banner.second, inter.second);
  // The game's configuration starts from the same values the fields start with.
  const game::GameIdentity id;
  EXPECT_EQ(id.bannerId, b);
  EXPECT_EQ(id.interstitialId, i);
  EXPECT_EQ(id.makerStorePage, MyAdsManager::kDefaultUrl);
}

// The identifiers come from the configuration the application starts with; a scene cannot set them.
struct ConfiguredIdentity : ::testing::Test {
  void TearDown() override {
    MyAdsManager::resetForTests();
    // Goes back to a default identity so the configured values do not carry over into later tests.
    game::applyIdentity({});
  }
};

TEST_F(ConfiguredIdentity, TheRunUsesTheConfiguredIdentifiersWhateverTheScenesHold) {
  // This fixture has no SetUp, so state left by an earlier test is cleared here.
  MyAdsManager::resetForTests();
  game::RuntimeOptions o;
  o.dataDir = ":memory:";
  o.identity.bannerId = "ca-app-pub-1234567890123456/1111111111";
  o.identity.interstitialId = "ca-app-pub-1234567890123456/2222222222";
  o.identity.makerStorePage = "market://search?q=pub:Someone";
  game::Runtime rt(o);
  auto owned = std::make_unique<FakeAds>();
  FakeAds* ads = owned.get();
  rt.setAds(std::move(owned));

  for (const char* field : {"BANNERID", "INTERSTITITALID", "myURL"}) {
    // The pieces join around the field name, giving for instance "BANNERID":
    // "ca-app-pub-9999999999999999/9999999999" inside the component.
    auto errors = rt.world.loadSceneJson(std::string(R"({"objects": [{"name": "Ads", "components": [
        {"type": "MyAdsManager", ")") + field + R"(": "ca-app-pub-9999999999999999/9999999999"}]}]})",
                                         "Splash.json", "Splash");
    ASSERT_EQ(errors.size(), 1u) << field;
    EXPECT_NE(errors[0].find(field), std::string::npos) << errors[0];
  }
  // Ads are created while a scene loads, without a step, so an empty list shows that the rejected
  // scenes set nothing up.
  EXPECT_TRUE(ads->created().empty());

  // Two managers in two scenes: both use the configured units, and no scene moves them.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(rt.world.loadSceneJson(kSplash, "Splash.json", "Splash").empty());
    rt.world.step(1.0f / 60);
  }
  ASSERT_EQ(ads->created().size(), 2u);
  EXPECT_EQ(ads->created()[0].unitId, "ca-app-pub-1234567890123456/1111111111");
  EXPECT_EQ(ads->created()[1].unitId, "ca-app-pub-1234567890123456/2222222222");
  MyAdsManager::ShowMoreGame();
  EXPECT_EQ(rt.device.openedLinks(), (std::vector<std::string>{"market://search?q=pub:Someone"}));
}

TEST_F(MyAdsManagerTest, InterstitialsStopAfterTheFourthShowOfTheRun) {
  h.loadJson(kSplash, "Splash");
  h.step();
  // Counter before each try, and whether the try shows.
  const std::vector<std::pair<int, bool>> tries = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {4, false}};
  for (auto [before, shows] : tries) {
    ASSERT_EQ(MyAdsManager::GetNumAdsShow(), before);
    // With a loaded ad at hand, a refusal can only come from the limit.
    ASSERT_TRUE(MyAdsManager::interstitial->isLoaded());
    int shown = ads->interstitialsShown();
    MyAdsManager::ShowInterStitial();
    EXPECT_EQ(ads->interstitialsShown(), shown + (shows ? 1 : 0)) << "at " << before;
    EXPECT_EQ(ads->interstitialShowing(), shows);
    // After a refusal nothing is open to close, and the loaded interstitial stays for the next
    // try.
    if (shows) closeAndReload();
  }
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(), 4);
}

TEST_F(MyAdsManagerTest, AnInterstitialThatFailedToLoadIsNeitherShownNorCountedNorRetried) {
  // Must precede the scene load, which already issues the load request.
  ads->setNextLoadSucceeds(Kind::Interstitial, false);
  h.loadJson(kSplash, "Splash");
  // One step is enough for a load to finish; the extra ones give a retry time to show up in the
  // counts below.
  h.step(3);
  EXPECT_FALSE(MyAdsManager::interstitial->isLoaded());
  MyAdsManager::ShowInterStitial();
  EXPECT_EQ(ads->interstitialsShown(), 0);
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(), 0);
  EXPECT_EQ(ads->createdCount(Kind::Interstitial), 1);
  EXPECT_EQ(ads->loadCalls(Kind::Interstitial), 1);
  EXPECT_TRUE(MyAdsManager::interstitial != nullptr);
  EXPECT_EQ(ads->loadCalls(Kind::Banner), 1);
}

TEST_F(MyAdsManagerTest, InsideTheAuthoringEnvironmentNothingIsShownOrHidden) {
  h.device.setEditor(true);
  h.loadJson(kSplash, "Splash");
  h.step();
  // Loading still works in the editor, so the missing show below is not due to an unready ad.
  ASSERT_TRUE(MyAdsManager::interstitial->isLoaded());
  MyAdsManager::ShowBanner();
  MyAdsManager::HideBanner();
  MyAdsManager::ShowInterStitial();
  // Empty also means that the manager's own hide in its first frame was suppressed.
  EXPECT_TRUE(ads->bannerCalls().empty());
  EXPECT_EQ(ads->interstitialsShown(), 0);
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(), 0);
}

TEST_F(MyAdsManagerTest, ACloseAfterTheShowingSceneIsGoneStillRenewsTheInterstitial) {
  test::SceneFiles files(h);
  files.emptyScene("Play1");
  h.loadJson(kSplash, "Splash");
  h.step();
  for (int round = 1; round <= 2; ++round) {
    // A weak pointer observes the old interstitial without prolonging its life; if it is freed,
    // lock() gives null, which still differs from the new one.
    std::weak_ptr<eng::ads::Interstitial> shown = MyAdsManager::interstitial;
    MyAdsManager::ShowInterStitial();
    ASSERT_TRUE(ads->interstitialShowing());
    h.world.loadScene("Play1");  // the loading scene moves on before the player closes the ad
    h.step();
    ASSERT_EQ(h.find("Ads"), nullptr);
    ASSERT_TRUE(ads->closeInterstitial());
    h.step();
    // The count is cumulative, so equality with the round means one handler call per close, with
    // no handlers piling up.
    EXPECT_EQ(h.logCount("close called"), round);
    EXPECT_EQ(ads->createdCount(Kind::Interstitial), round + 1);
    EXPECT_NE(MyAdsManager::interstitial.get(), shown.lock().get());
    EXPECT_FALSE(MyAdsManager::interstitial->isLoaded());  // the new one is loading
    h.step();
    EXPECT_TRUE(MyAdsManager::interstitial->isLoaded());
    // Brings a manager back for the second round; two shows in total stay below the limit of four.
    h.loadJson(kSplash, "Splash");
    h.step();
  }
}

TEST_F(MyAdsManagerTest, ShowMoreGameOpensTheMakersStorePageAndNextScreenLoadsHome) {
  test::SceneFiles files(h);
  // NextScreen needs a Home scene to load.
  files.emptyScene("Home");
  h.loadJson(kSplash, "Splash");
  h.step();
  h.find("Ads")->sendMessage("ShowMoreGame", {}, true);
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"market://search?q=pub:Tobbelwick"}));
  h.find("Ads")->sendMessage("NextScreen", {}, true);
  h.step();
  EXPECT_EQ(h.world.sceneName(), "Home");
}

}  // namespace
