// The desktop house-ad service against the real development server: creatives, failed loads, the
// interstitial's close button and closed event, and ads that outlive the scenes around them.
#include "platform/ads/HouseAds.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/MyAdsManager.h"
#include "main/Runner.h"
#include "net/NetTestSupport.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "support/Harness.h"
#include "tools/dev-server/DevServer.h"

namespace {

using eng::ads::AdPosition;
using eng::ads::AdRequest;
using eng::ads::AdSize;
using eng::ads::HouseAds;
using eng::ads::HouseAdsConfig;

constexpr const char* kBannerUnit = "ca-app-pub-0000000000000000/1111111111";
constexpr const char* kInterstitialUnit = "ca-app-pub-0000000000000000/2222222222";
const eng::Vec2 kScreen{1000, 600};

/// The configuration of a service whose runner knows the screen from the start.
HouseAdsConfig onScreen(HouseAdsConfig config = {}) {
  config.screenSize = kScreen;
  return config;
}

/// The centre of a screen rectangle.
eng::Vec2 centre(const eng::ads::ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

/// Polls the web client and the service as the frame loop does, until `done` holds (20 s at most).
template <class F>
bool pump(eng::net::HttpClient& http, HouseAds& ads, F done) {
  for (int i = 0; i < 10000; ++i) {
    http.poll();
    ads.update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

/// Until every transfer has finished and the service has taken the results.
bool settle(eng::net::HttpClient& http, HouseAds& ads) {
  return pump(http, ads, [&] { return http.running() == 0; });
}

class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }

  devsrv::DevServer server{GAME_SERVER_DIR};
  eng::net::HttpClient http;
};

TEST_F(HouseAdsTest, CreativesLoadFromTheServer) {
  HouseAds ads(http, server.url("/"), onScreen());
  auto banner = ads.createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Top);
  auto inter = ads.createInterstitial(kInterstitialUnit);
  EXPECT_FALSE(banner->loaded());
  EXPECT_FALSE(inter->isLoaded());
  banner->load(AdRequest{});
  inter->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return banner->loaded() && inter->isLoaded(); }));
  EXPECT_EQ(server.requestCount("/ads/banner.svg"), 1);
  EXPECT_EQ(server.requestCount("/ads/interstitial.svg"), 1);

  // Like the network's banner view, a loaded banner is on screen until hidden.
  auto o = ads.overlay(kScreen);
  EXPECT_TRUE(o.bannerVisible);
  EXPECT_FALSE(o.interstitialShowing);
  banner->hide();
  EXPECT_FALSE(ads.overlay(kScreen).bannerVisible);

  banner->show();
  o = ads.overlay(kScreen);
  ASSERT_TRUE(o.bannerVisible);
  ASSERT_NE(o.banner, nullptr);
  EXPECT_EQ(o.banner->width(), 1000);
  EXPECT_EQ(o.banner->height(), 90);
  EXPECT_FLOAT_EQ(o.bannerRect.x, 0);
  EXPECT_FLOAT_EQ(o.bannerRect.y, 0);
  EXPECT_FLOAT_EQ(o.bannerRect.w, 1000);
  EXPECT_FLOAT_EQ(o.bannerRect.h, 90);

  // On a bigger screen the banner still spans the width and keeps its share of the height.
  o = ads.overlay({2400, 1080});
  EXPECT_FLOAT_EQ(o.bannerRect.w, 2400);
  EXPECT_FLOAT_EQ(o.bannerRect.h, 162);

  inter->show();
  o = ads.overlay(kScreen);
  ASSERT_TRUE(o.interstitialShowing);
  ASSERT_NE(o.interstitial, nullptr);
  EXPECT_EQ(o.interstitial->width(), 1000);
  EXPECT_EQ(o.interstitial->height(), 600);
  EXPECT_FLOAT_EQ(o.interstitialRect.w, 1000);
  EXPECT_FLOAT_EQ(o.interstitialRect.h, 600);
  ASSERT_NE(o.closeButton, nullptr);
  // The close button sits in the top-right corner.
  EXPECT_GT(o.closeRect.x, 850);
  EXPECT_LT(o.closeRect.y + o.closeRect.h, 120);
  EXPECT_TRUE(ads.interstitialShowing());

  banner->hide();
  EXPECT_FALSE(ads.overlay(kScreen).bannerVisible);
}

TEST_F(HouseAdsTest, BannerAtTheBottomWhenAskedFor) {
  HouseAds ads(http, server.url("/"), onScreen());
  auto banner = ads.createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Bottom);
  banner->load(AdRequest{});
  banner->show();
  ASSERT_TRUE(pump(http, ads, [&] { return banner->loaded(); }));
  auto o = ads.overlay(kScreen);
  EXPECT_FLOAT_EQ(o.bannerRect.y, 510);
  EXPECT_FLOAT_EQ(o.bannerRect.h, 90);
}

struct FailCase {
  const char* name;
  const char* path;
  int status;        // 0: the file's own answer
  const char* body;  // written at `path` when set
  std::string (*bytes)() = nullptr;  // the same, for bodies made by code
};

class HouseAdsFailTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(HouseAdsFailTest, ACreativeThatFailsLeavesTheAdNotLoaded) {
  const FailCase& c = GetParam();
  std::filesystem::path root = test::makeTempDir();
  std::filesystem::create_directories(root / "ads");
  if (c.body) std::ofstream(root / std::string(c.path).substr(1)) << c.body;
  if (c.bytes) std::ofstream(root / std::string(c.path).substr(1), std::ios::binary) << c.bytes();
  devsrv::DevServer server(root);
  ASSERT_TRUE(server.start()) << server.error();
  if (c.status) server.setOverride(c.path, {.status = c.status});

  eng::net::HttpClient http;
  HouseAdsConfig config;
  config.bannerPath = c.path;
  config.interstitialPath = c.path;
  HouseAds ads(http, server.url("/"), onScreen(config));
  auto banner = ads.createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Top);
  auto inter = ads.createInterstitial(kInterstitialUnit);
  banner->load(AdRequest{});
  inter->load(AdRequest{});
  banner->show();
  ASSERT_TRUE(settle(http, ads));
  EXPECT_EQ(server.requestCount(c.path), 2);

  EXPECT_FALSE(banner->loaded());
  EXPECT_FALSE(inter->isLoaded());
  EXPECT_TRUE(banner->visible());  // shown, but empty: nothing to draw
  inter->show();
  auto o = ads.overlay(kScreen);
  EXPECT_FALSE(o.bannerVisible);
  EXPECT_EQ(o.banner, nullptr);
  EXPECT_FALSE(o.interstitialShowing);
  EXPECT_FALSE(ads.interstitialShowing());
  // Nothing on screen, so the pointer goes to the game.
  EXPECT_FALSE(ads.handlePointer({500, 40}, true, false, kScreen));
  std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseAdsFailTest,
                         ::testing::Values(FailCase{"Missing", "/ads/none.svg", 0, nullptr},
                                           FailCase{"ServerError", "/ads/banner.svg", 500, "<svg/>"},
                                           FailCase{"NotAPicture", "/ads/broken.svg", 0, "this is not a picture"},
                                           FailCase{"NotAPng", "/ads/broken.png", 0, "neither"},
                                           // Hostile creatives: refused from their headers or their size.
                                           FailCase{"HugeSvg", "/ads/huge.svg", 0, nullptr, nettest::hostile::hugeSvg},
                                           FailCase{"SizelessSvg", "/ads/sizeless.svg", 0, nullptr,
                                                    nettest::hostile::sizelessSvg},
                                           FailCase{"LongPathSvg", "/ads/long.svg", 0, nullptr,
                                                    [] { return nettest::hostile::longPathSvg(); }},
                                           FailCase{"IdatBomb", "/ads/bomb.png", 0, nullptr,
                                                    nettest::hostile::idatBombPng}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdsTest, ACreativeLargerThanTheScreenIsRasterisedAtScreenSize) {
  server.setOverride("/ads/interstitial.svg",
                     {.body = R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="1500">)"
                              R"(<rect width="2000" height="1500" fill="#00ff00"/></svg>)"});
  HouseAds ads(http, server.url("/"));
  ads.overlay(kScreen);  // the runner's first frame tells the service the screen
  auto inter = ads.createInterstitial(kInterstitialUnit);
  inter->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded(); }));
  inter->show();
  auto o = ads.overlay(kScreen);
  ASSERT_NE(o.interstitial, nullptr);
  EXPECT_EQ(o.interstitial->width(), 800);
  EXPECT_EQ(o.interstitial->height(), 600);
  EXPECT_EQ(o.interstitial->pixel(400, 300), (eng::Rgba8{0, 255, 0, 255}));

  // A wide banner keeps its height, which sets its share of the screen.
  server.setOverride("/ads/banner.svg", {.body = R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="90">)"
                                                 R"(<rect width="2000" height="90" fill="#0000ff"/></svg>)"});
  auto banner = ads.createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Top);
  banner->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return banner->loaded(); }));
  o = ads.overlay(kScreen);
  ASSERT_NE(o.banner, nullptr);
  EXPECT_EQ(o.banner->height(), 90);
  EXPECT_FLOAT_EQ(o.bannerRect.h, 90);
}

/// An interstitial creative of 2000 x 1500, larger than any screen of these tests.
const char* kLargeInterstitial = R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="1500">)"
                                 R"(<rect width="2000" height="1500" fill="#00ff00"/></svg>)";

TEST_F(HouseAdsTest, CreativesAskedForBeforeTheScreenIsKnownWaitForIt) {
  // The ad manager loads its ads as the first scene starts, before the runner's first frame.
  server.setOverride("/ads/interstitial.svg", {.body = kLargeInterstitial});
  server.setOverride("/ads/banner.svg", {.body = R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="900">)"
                                                 R"(<rect width="2000" height="900" fill="#0000ff"/></svg>)"});
  HouseAds ads(http, server.url("/"));
  auto inter = ads.createInterstitial(kInterstitialUnit);
  auto banner = ads.createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Top);
  inter->load(AdRequest{});
  banner->load(AdRequest{});
  ASSERT_TRUE(settle(http, ads));
  EXPECT_EQ(server.requestCount("/ads/interstitial.svg"), 0) << "nothing is rasterised for an unknown screen";
  EXPECT_FALSE(inter->isLoaded());

  ads.overlay(kScreen);
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded() && banner->loaded(); }));
  inter->show();
  auto o = ads.overlay(kScreen);
  ASSERT_NE(o.interstitial, nullptr);
  EXPECT_EQ(o.interstitial->width(), 800);
  EXPECT_EQ(o.interstitial->height(), 600);
  EXPECT_EQ(o.banner->height(), 600);  // a banner is bounded by the screen's height
  EXPECT_EQ(server.requestCount("/ads/interstitial.svg"), 1);
}

TEST_F(HouseAdsTest, ACreativeFittedToAScreenThatChangedOnTheWayIsFetchedForTheNewOne) {
  server.setOverride("/ads/interstitial.svg", {.body = kLargeInterstitial});
  HouseAds ads(http, server.url("/"), onScreen());
  auto inter = ads.createInterstitial(kInterstitialUnit);
  inter->load(AdRequest{});  // fitted to 1000 x 600
  ads.overlay({500, 300});   // the window shrinks before the picture is in
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded(); }));
  inter->show();
  auto o = ads.overlay({500, 300});
  ASSERT_NE(o.interstitial, nullptr);
  EXPECT_EQ(o.interstitial->width(), 400);
  EXPECT_EQ(o.interstitial->height(), 300);
  EXPECT_EQ(server.requestCount("/ads/interstitial.svg"), 2);
}

TEST_F(HouseAdsTest, NoServerMeansNoAds) {
  HouseAds ads(http, "");
  auto inter = ads.createInterstitial(kInterstitialUnit);
  inter->load(AdRequest{});
  ads.update();
  EXPECT_EQ(http.running(), 0u);
  EXPECT_FALSE(inter->isLoaded());
}

TEST_F(HouseAdsTest, CloseButtonRaisesTheClosedEventOnceInUpdate) {
  HouseAds ads(http, server.url("/"), onScreen());
  auto inter = ads.createInterstitial(kInterstitialUnit);
  int closes = 0;
  std::thread::id closedOn;
  eng::ads::Interstitial* sender = nullptr;
  inter->onClosed = [&](eng::ads::Interstitial& s) {
    ++closes;
    closedOn = std::this_thread::get_id();
    sender = &s;
  };
  inter->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded(); }));
  inter->show();
  ASSERT_TRUE(ads.interstitialShowing());
  EXPECT_FALSE(inter->isLoaded());  // a shown interstitial is spent

  auto o = ads.overlay(kScreen);
  // A tap anywhere else is taken from the game but does not close the ad.
  EXPECT_TRUE(ads.handlePointer({300, 300}, true, false, kScreen));
  EXPECT_TRUE(ads.handlePointer({300, 300}, false, true, kScreen));
  // Pressed on the button, released away from it: no close.
  EXPECT_TRUE(ads.handlePointer(centre(o.closeRect), true, false, kScreen));
  EXPECT_TRUE(ads.handlePointer({300, 300}, false, true, kScreen));
  ads.update();
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(ads.interstitialShowing());

  // A tap on the close button (press and release in one frame).
  EXPECT_TRUE(ads.handlePointer(centre(o.closeRect), true, true, kScreen));
  EXPECT_EQ(closes, 0);  // not from the pointer handling: from the next update
  ads.update();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(closedOn, std::this_thread::get_id());
  EXPECT_EQ(sender, inter.get());
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_FALSE(ads.overlay(kScreen).interstitialShowing);
  ads.update();
  EXPECT_EQ(closes, 1);

  // Once closed the pointer is the game's again, and the spent ad does not show again.
  EXPECT_FALSE(ads.handlePointer({300, 300}, true, true, kScreen));
  inter->show();
  EXPECT_FALSE(ads.interstitialShowing());
}

struct PictureTap {
  const char* name;
  eng::Vec2 press, release;  // in thirds of the ad: {1.5, 1.5} is its middle; {-1, -1} the close button
  bool opens;
};

class HouseAdsPictureTest : public HouseAdsTest, public ::testing::WithParamInterface<PictureTap> {};

TEST_P(HouseAdsPictureTest, APressAndReleaseOnThePictureAsksForTheAdvertisersLink) {
  eng::GameDevice device(true);
  HouseAdsConfig config;
  config.interstitialLink = "market://search?q=pub:Tobbelwick";
  HouseAds ads(http, server.url("/"), onScreen(config));
  ads.setDevice(&device);
  auto inter = ads.createInterstitial(kInterstitialUnit);
  inter->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded(); }));
  inter->show();
  auto o = ads.overlay(kScreen);
  auto point = [&](eng::Vec2 p) {
    if (p.x < 0) return centre(o.closeRect);
    return eng::Vec2{o.interstitialRect.x + o.interstitialRect.w * p.x / 3, o.interstitialRect.y + o.interstitialRect.h * p.y / 3};
  };
  EXPECT_TRUE(ads.handlePointer(point(GetParam().press), true, false, kScreen));
  EXPECT_TRUE(ads.handlePointer(point(GetParam().release), false, true, kScreen));
  ads.update();
  if (GetParam().opens) {
    EXPECT_EQ(device.openedLinks(), (std::vector<std::string>{"market://search?q=pub:Tobbelwick"}));
  } else {
    EXPECT_TRUE(device.openedLinks().empty());
  }
  // The ad stays up after its link, as the network's does, until its close button.
  EXPECT_TRUE(ads.interstitialShowing());
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseAdsPictureTest,
                         ::testing::Values(PictureTap{"Middle", {1.5f, 1.5f}, {1.5f, 1.5f}, true},
                                           PictureTap{"PressHereReleaseThere", {0.5f, 2.5f}, {2.5f, 0.5f}, true},
                                           PictureTap{"DraggedOntoTheCloseButton", {1.5f, 1.5f}, {-1, -1}, false},
                                           PictureTap{"DraggedOffTheCloseButton", {-1, -1}, {1.5f, 1.5f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdsTest, ThePictureOpensNothingWithoutADeviceOrALink) {
  eng::GameDevice device(true);
  HouseAdsConfig config;
  config.interstitialLink = "";
  HouseAds noLink(http, server.url("/"), onScreen(config));
  noLink.setDevice(&device);
  HouseAds noDevice(http, server.url("/"), onScreen());
  for (HouseAds* ads : {&noLink, &noDevice}) {
    auto inter = ads->createInterstitial(kInterstitialUnit);
    inter->load(AdRequest{});
    ASSERT_TRUE(pump(http, *ads, [&] { return inter->isLoaded(); }));
    inter->show();
    EXPECT_TRUE(ads->handlePointer({500, 300}, true, true, kScreen));  // still taken from the game
    EXPECT_TRUE(ads->interstitialShowing());
  }
  EXPECT_TRUE(device.openedLinks().empty());
}

TEST_F(HouseAdsTest, BackKeyClosesTheInterstitial) {
  HouseAds ads(http, server.url("/"), onScreen());
  auto inter = ads.createInterstitial(kInterstitialUnit);
  int closes = 0;
  inter->onClosed = [&](eng::ads::Interstitial&) { ++closes; };
  EXPECT_FALSE(ads.handleBack());
  inter->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded(); }));
  inter->show();
  EXPECT_TRUE(ads.handleBack());
  ads.update();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(ads.handleBack());
}

TEST_F(HouseAdsTest, AClosedHandlerMayReplaceTheInterstitial) {
  // The ad manager drops the closed ad inside its handler and loads a new one.
  HouseAds ads(http, server.url("/"), onScreen());
  std::shared_ptr<eng::ads::Interstitial> current = ads.createInterstitial(kInterstitialUnit);
  int closes = 0;
  std::function<void(eng::ads::Interstitial&)> handler = [&](eng::ads::Interstitial&) {
    ++closes;
    current = ads.createInterstitial(kInterstitialUnit);
    current->onClosed = handler;
    current->load(AdRequest{});
  };
  current->onClosed = handler;
  current->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return current->isLoaded(); }));
  std::weak_ptr<eng::ads::Interstitial> first = current;
  current->show();
  ASSERT_TRUE(ads.handleBack());
  ads.update();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(first.expired());
  ASSERT_TRUE(pump(http, ads, [&] { return current->isLoaded(); }));
  EXPECT_EQ(server.requestCount("/ads/interstitial.svg"), 2);
}

TEST_F(HouseAdsTest, BannerTakesOnlyPressesInsideIt) {
  HouseAds ads(http, server.url("/"), onScreen());
  auto banner = ads.createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Top);
  banner->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return banner->loaded(); }));
  // Hidden: the game gets the pointer everywhere.
  banner->hide();
  EXPECT_FALSE(ads.handlePointer({500, 40}, true, true, kScreen));
  banner->show();
  EXPECT_TRUE(ads.handlePointer({500, 40}, true, false, kScreen));
  EXPECT_TRUE(ads.handlePointer({500, 300}, false, true, kScreen));  // the release of a press it took
  EXPECT_FALSE(ads.handlePointer({500, 300}, true, false, kScreen));
  EXPECT_FALSE(ads.handlePointer({500, 40}, false, true, kScreen));  // the game's press, the game's release
}

TEST_F(HouseAdsTest, FilterInputHidesWhatTheOverlayTakes) {
  HouseAds ads(http, server.url("/"), onScreen());
  auto inter = ads.createInterstitial(kInterstitialUnit);
  int closes = 0;
  inter->onClosed = [&](eng::ads::Interstitial&) { ++closes; };
  inter->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded(); }));

  // Nothing shown: the input passes untouched.
  eng::InputState in;
  in.pressed = in.down = true;
  in.back = true;
  in.screenPos = {300, 300};
  ads.filterInput(in, kScreen);
  EXPECT_TRUE(in.pressed && in.down && in.back);

  inter->show();
  auto close = centre(ads.overlay(kScreen).closeRect);
  eng::InputState press;
  press.pressed = press.down = true;
  press.screenPos = close;
  ads.filterInput(press, kScreen);
  EXPECT_FALSE(press.pressed);
  EXPECT_FALSE(press.down);
  eng::InputState held;
  held.down = true;
  held.screenPos = close;
  ads.filterInput(held, kScreen);
  EXPECT_FALSE(held.down);
  eng::InputState release;
  release.released = true;
  release.screenPos = close;
  ads.filterInput(release, kScreen);
  EXPECT_FALSE(release.released);
  ads.update();
  EXPECT_EQ(closes, 1);
}

TEST_F(HouseAdsTest, BackKeyThroughFilterInput) {
  HouseAds ads(http, server.url("/"), onScreen());
  auto inter = ads.createInterstitial(kInterstitialUnit);
  int closes = 0;
  inter->onClosed = [&](eng::ads::Interstitial&) { ++closes; };
  inter->load(AdRequest{});
  ASSERT_TRUE(pump(http, ads, [&] { return inter->isLoaded(); }));
  inter->show();
  eng::InputState in;
  in.back = true;
  ads.filterInput(in, kScreen);
  EXPECT_FALSE(in.back);  // the back key closed the ad, not the game's dialog
  ads.update();
  EXPECT_EQ(closes, 1);
}

TEST_F(HouseAdsTest, AdsHandedOutOutliveTheService) {
  std::shared_ptr<eng::ads::BannerView> banner;
  std::shared_ptr<eng::ads::Interstitial> inter;
  {
    HouseAds ads(http, server.url("/"), onScreen());
    banner = ads.createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Top);
    inter = ads.createInterstitial(kInterstitialUnit);
    banner->load(AdRequest{});
  }
  // The run-wide ad manager may keep its ads after a test's runtime is gone.
  inter->load(AdRequest{});
  inter->show();
  banner->show();
  http.poll();
  EXPECT_FALSE(inter->isLoaded());
  EXPECT_FALSE(banner->loaded());
}

// ---- Ads above the scenes ----

/// Run-wide ad state, as the ad manager keeps it: no scene object is involved.
struct SharedAds {
  static inline std::shared_ptr<eng::ads::BannerView> banner;
  static inline std::shared_ptr<eng::ads::Interstitial> interstitial;
  static inline int closes = 0;
  static void onClosed(eng::ads::Interstitial&) {
    ++closes;
    eng::Log::line("shared handler");
  }
};

/// A scene component that shows the shared interstitial before its first frame.
class AdShowProbe : public eng::Component {
 public:
  void onStart() override {
    if (SharedAds::interstitial) SharedAds::interstitial->show();
  }
};
ENG_COMPONENT(AdShowProbe) {}

TEST_F(HouseAdsTest, AdsStayAboveSceneChangesAndTheCloseOutlivesTheScene) {
  test::Harness h;
  auto owned = std::make_unique<HouseAds>(h.rt->http, server.url("/"), onScreen());
  HouseAds& ads = *owned;
  h.rt->setAds(std::move(owned));
  auto* service = h.world.service<eng::ads::AdsService>();
  ASSERT_EQ(service, &ads);

  SharedAds::closes = 0;
  SharedAds::banner = service->createBanner(kBannerUnit, AdSize::SmartBanner, AdPosition::Top);
  SharedAds::interstitial = service->createInterstitial(kInterstitialUnit);
  SharedAds::interstitial->onClosed = &SharedAds::onClosed;
  SharedAds::banner->load(AdRequest{});
  SharedAds::interstitial->load(AdRequest{});
  SharedAds::banner->show();

  h.loadJson(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Picture", "components": [{"type": "SpriteRenderer", "sprite": "art/loading_bg.svg"}]}
  ]})",
             "First");
  // The frame loop polls the web client and the service.
  ASSERT_TRUE(h.runUntil([&] { return SharedAds::banner->loaded() && SharedAds::interstitial->isLoaded(); }, 20));

  h.loadJson(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Shower", "components": [{"type": "AdShowProbe"}]}
  ]})",
             "Second");
  EXPECT_TRUE(ads.overlay(kScreen).bannerVisible);
  h.step();
  ASSERT_TRUE(ads.interstitialShowing());

  // The scene whose component showed the interstitial goes away; both ads stay.
  h.loadJson(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})", "Third");
  h.step();
  EXPECT_EQ(h.find("Shower"), nullptr);
  auto o = ads.overlay(kScreen);
  EXPECT_TRUE(o.bannerVisible);
  EXPECT_TRUE(o.interstitialShowing);

  EXPECT_TRUE(ads.handlePointer(centre(o.closeRect), true, true, kScreen));
  EXPECT_EQ(SharedAds::closes, 0);
  h.step();
  EXPECT_EQ(SharedAds::closes, 1);
  EXPECT_EQ(h.logCount("shared handler"), 1);
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_TRUE(ads.overlay(kScreen).bannerVisible);
  h.step(3);
  EXPECT_EQ(SharedAds::closes, 1);

  SharedAds::banner.reset();
  SharedAds::interstitial.reset();
}

TEST_F(HouseAdsTest, TheAdManagerRunsOnHouseAds) {
  MyAdsManager::resetForTests();
  test::Harness h;
  auto owned = std::make_unique<HouseAds>(h.rt->http, server.url("/"), onScreen());
  HouseAds& ads = *owned;
  h.rt->setAds(std::move(owned));

  h.loadJson(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "AdsManager", "components": [{"type": "MyAdsManager"}]}
  ]})",
             "Splash");
  // Both creatives arrive in their own time; wait for the two.
  ASSERT_TRUE(h.runUntil(
      [&] {
        return MyAdsManager::interstitial && MyAdsManager::interstitial->isLoaded() && ads.bannerLoaded();
      },
      20));
  EXPECT_FALSE(ads.overlay(kScreen).bannerVisible);  // hidden in the manager's first frame
  MyAdsManager::ShowBanner();
  EXPECT_TRUE(ads.overlay(kScreen).bannerVisible);

  // A later scene shows the interstitial; the manager's scene is long gone.
  h.loadJson(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})", "Level");
  h.step();
  EXPECT_EQ(h.find("AdsManager"), nullptr);
  MyAdsManager::ShowInterStitial();
  ASSERT_TRUE(ads.interstitialShowing());
  eng::InputState& in = h.world.input();
  in.screenPos = centre(ads.overlay(kScreen).closeRect);
  in.pressed = in.released = true;
  ads.filterInput(in, kScreen);
  h.step();
  EXPECT_EQ(h.logCount("close called"), 1);
  EXPECT_FALSE(ads.interstitialShowing());
  // The manager's fresh interstitial loads its own creative.
  ASSERT_TRUE(h.runUntil([&] { return MyAdsManager::interstitial->isLoaded(); }, 20));
  EXPECT_EQ(server.requestCount("/ads/interstitial.svg"), 2);
  EXPECT_TRUE(ads.overlay(kScreen).bannerVisible);
  MyAdsManager::resetForTests();
}

}  // namespace
// ---- In the game's own frame loop ----

/// "wait": loads the scene "AdShow" once the ad manager's interstitial has its picture. "show": shows
/// it in the scene's first frame. Both log the pointer events the scene gets (the ad's must not reach it).
class AdScenesProbe : public eng::Component {
 public:
  std::string mode;
  void onStart() override {
    if (mode == "show") MyAdsManager::ShowInterStitial();
    if (mode == "banner") MyAdsManager::ShowBanner();
  }
  void onUpdate() override {
    if (mode == "wait" && MyAdsManager::interstitial && MyAdsManager::interstitial->isLoaded() && !leaving) {
      leaving = true;
      world().loadScene("AdShow");
    }
  }
  void onPointerDown() override { eng::Log::line("AdScenesProbe: down"); }
  void onPointerUp() override { eng::Log::line("AdScenesProbe: up"); }

 private:
  bool leaving = false;
};
ENG_COMPONENT(AdScenesProbe) { b.field("mode", &AdScenesProbe::mode); }

namespace {

const std::string kMakersPage = "market://search?q=pub:Tobbelwick";

/// The game headless against the development server: a first scene with the ad manager, then a scene
/// that shows its interstitial in its first frame; the script counts from that scene's first frame.
class HouseAdsInTheRunner : public HouseAdsTest {
 protected:
  void SetUp() override {
    HouseAdsTest::SetUp();
    MyAdsManager::resetForTests();
    dir = test::makeTempDir();
    std::filesystem::create_directories(dir + "/scenes");
    scene("AdWait", R"({"name": "AdsManager", "components": [{"type": "MyAdsManager"}]},
        {"name": "Probe", "components": [)" + probe + R"("wait"}]})");
    scene("AdShow", R"({"name": "Probe", "components": [)" + probe + R"("show"}]})");
    eng::Log::setCapture(true);
    eng::Log::clear();
  }
  void TearDown() override {
    eng::Log::setEcho(false);
    MyAdsManager::resetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void scene(const std::string& name, const std::string& objects) {
    std::ofstream(dir + "/scenes/" + name + ".json") << R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}]},)" +
                                                            objects + "]}";
  }
  const std::string probe = R"({"type": "BoxCollider2D", "size": [10, 6]}, {"type": "AdScenesProbe", "mode": )";

  /// Runs the game with these script lines after "after scene AdShow"; returns, per frame of that scene
  /// from its first, whether the interstitial was up.
  std::vector<bool> run(const std::string& lines, std::optional<bool> gate = std::nullopt, std::string serverUrl = "") {
    std::ofstream(dir + "/run.script") << "after scene AdShow\n" << lines;
    game::RunOptions o;
    o.headless = true;
    o.mute = true;
    o.scene = "AdWait";
    o.frames = 60 * 20;
    o.dataDir = dir + "/data";
    o.assetRoots = {dir};
    o.serverUrl = serverUrl.empty() ? server.url("") : serverUrl;
    o.script = dir + "/run.script";
    o.grownUpGate = gate;
    o.seed = 11;
    o.screenshot = screenshot;
    std::vector<bool> up;
    std::string ran;  // the scene of the frame that just ran: a load takes effect at the frame's end
    o.afterFrame = [&](eng::World& w, bool gateShown) {
      bool inShow = ran == "AdShow";
      ran = w.sceneName();
      if (!inShow) return;
      up.push_back(w.service<eng::ads::AdsService>()->interstitialShowing());
      gateUp.push_back(gateShown);
      links = w.service<eng::GameDevice>()->openedLinks();
      auto shown = dynamic_cast<HouseAds&>(*w.service<eng::ads::AdsService>()).overlay(w.screenSize());
      if (shown.interstitial) decoded = {float(shown.interstitial->width()), float(shown.interstitial->height())};
      if (up.size() == 30) w.service<eng::Device>()->quit();
    };
    EXPECT_EQ(game::runGame(o), 0);
    eng::Log::setEcho(false);
    return up;
  }
  /// Script lines tapping a screen point: press in frame `frame` of the scene, release in the next.
  static std::string tap(int frame, eng::Vec2 at) {
    std::string p = std::to_string(at.x) + " " + std::to_string(at.y);
    return "frame " + std::to_string(frame) + " press-screen " + p + "\nframe " + std::to_string(frame + 1) +
           " release-screen " + p + "\n";
  }
  // The creative fills the default 1000 x 600 window.
  const eng::Vec2 close = centre(HouseAds::closeButtonRect({0, 0, kScreen.x, kScreen.y}, kScreen));
  const eng::Vec2 picture{500, 300};
  std::string dir;
  std::string screenshot;  // a PNG of the last frame, when set
  std::vector<bool> gateUp;
  std::vector<std::string> links;
  eng::Vec2 decoded{0, 0};  // the shown interstitial's picture, in pixels
};

TEST_F(HouseAdsInTheRunner, TheFirstCreativesAreDecodedForTheScreenNotAtTheirDeclaredSize) {
  // The ad manager asks for its creatives while the first scene starts, before anything is drawn.
  std::string root = dir + "/server";
  std::filesystem::create_directories(root + "/ads");
  std::ofstream(root + "/ads/interstitial.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="2048">)"
         R"(<rect width="2048" height="2048" fill="#8ac"/></svg>)";
  devsrv::DevServer big{root};
  ASSERT_TRUE(big.start()) << big.error();
  std::vector<bool> up = run("", std::nullopt, big.url(""));
  ASSERT_FALSE(up.empty());
  EXPECT_TRUE(up[0]);
  EXPECT_EQ(decoded.x, 600) << "a square creative fits the 1000 x 600 screen's height";
  EXPECT_EQ(decoded.y, 600);
}

TEST_F(HouseAdsInTheRunner, TheCloseButtonWorksFromTheAdsFirstFrame) {
  // Shown in the scene's first frame; pressed in the second, released in the third.
  std::vector<bool> up = run(tap(2, close));
  ASSERT_GE(up.size(), 4u);
  EXPECT_TRUE(up[0]);
  EXPECT_TRUE(up[1]);
  EXPECT_FALSE(up[2]) << "closed by the release in the third frame";
  EXPECT_EQ(eng::Log::count("close called"), 1);
  // The taps were the ad's, and the button opened nothing.
  EXPECT_FALSE(eng::Log::contains("AdScenesProbe: down"));
  EXPECT_FALSE(eng::Log::contains("AdScenesProbe: up"));
  EXPECT_TRUE(links.empty());
}

TEST_F(HouseAdsInTheRunner, ATapOnThePictureOpensTheMakersPageAndTheAdStaysUntilClosed) {
  std::vector<bool> up = run(tap(2, picture) + tap(5, close));
  ASSERT_GE(up.size(), 7u);
  // Headless the device records the link and hands it on at once (no gate).
  EXPECT_EQ(links, (std::vector<std::string>{kMakersPage}));
  EXPECT_EQ(eng::Log::count("Open link: " + kMakersPage), 1);
  EXPECT_EQ(eng::Log::count("Link opened: " + kMakersPage), 1);
  for (int f = 1; f <= 5; ++f) EXPECT_TRUE(up[f - 1]) << "frame " << f;
  EXPECT_FALSE(up[5]);
  EXPECT_EQ(eng::Log::count("close called"), 1);
  EXPECT_FALSE(eng::Log::contains("AdScenesProbe: down"));
  EXPECT_FALSE(eng::Log::contains("AdScenesProbe: up"));
}

TEST_F(HouseAdsInTheRunner, WithTheGateOnTheMakersPageWaitsForAGrownUp) {
  std::vector<bool> up = run(tap(2, picture), true);
  ASSERT_GE(up.size(), 5u);
  EXPECT_EQ(links, (std::vector<std::string>{kMakersPage}));
  EXPECT_TRUE(eng::Log::contains("Grown-up gate: asks before opening " + kMakersPage));
  EXPECT_FALSE(eng::Log::contains("Link opened: " + kMakersPage));
  // The gate comes up after the frame of the release, above the ad, which is still there.
  EXPECT_FALSE(gateUp[1]);
  EXPECT_TRUE(gateUp[2]);
  EXPECT_TRUE(up[2]);
  EXPECT_TRUE(gateUp.back());
}

// The game draws its own "Ad" mark over the banner and over the interstitial: creatives with no mark
// of their own, plain colours here, still show one each, in the game's yellow.
TEST_F(HouseAdsInTheRunner, EveryAdShowsTheGamesMarkWhateverItsCreative) {
  auto plain = [](int w, int h, const char* colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + colour + "\"/></svg>";
  };
  server.setOverride("/ads/interstitial.svg", {.body = plain(1000, 400, "#2040c0")});
  server.setOverride("/ads/banner.svg", {.body = plain(1000, 90, "#30a050")});
  screenshot = dir + "/last.png";
  auto shoot = [&](const char* mode) {
    scene("AdShow", R"({"name": "Probe", "components": [)" + probe + "\"" + mode + "\"}]}");
    MyAdsManager::resetForTests();  // each run sets its ads up anew
    run("");
    SDL_Surface* shot = IMG_Load(screenshot.c_str());
    EXPECT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = shot ? SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (shot) SDL_FreeSurface(shot);
    return std::shared_ptr<SDL_Surface>(rgba, [](SDL_Surface* s) { SDL_FreeSurface(s); });
  };
  auto px = [](SDL_Surface* s, eng::ads::ScreenRect r, float u, float v) {
    const auto* b = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(r.y + r.h * v) * s->pitch +
                    static_cast<int>(r.x + r.w * u) * 4;
    return std::array<int, 3>{b[0], b[1], b[2]};
  };
  const std::array<int, 3> yellow{255, 210, 63};

  auto banner = shoot("banner");
  ASSERT_NE(banner, nullptr);
  eng::ads::ScreenRect mark = HouseAds::markRect({0, 0, 1000, 90}, kScreen, true);
  EXPECT_EQ(px(banner.get(), mark, 0.08f, 0.5f), yellow);
  EXPECT_EQ(px(banner.get(), {0, 0, 1000, 90}, 0.5f, 0.5f), (std::array<int, 3>{0x30, 0xa0, 0x50}));

  auto inter = shoot("show");
  ASSERT_NE(inter, nullptr);
  mark = HouseAds::markRect({0, 100, 1000, 400}, kScreen, false);  // the flat creative, fitted
  EXPECT_EQ(px(inter.get(), mark, 0.08f, 0.5f), yellow);
  EXPECT_EQ(px(inter.get(), {0, 100, 1000, 400}, 0.5f, 0.5f), (std::array<int, 3>{0x20, 0x40, 0xc0}));
}

struct ScreenCase {
  const char* name;
  eng::Vec2 screen;
  eng::ads::ScreenRect ad;  // where the creative is drawn
};

class HouseAdsLayoutTest : public ::testing::TestWithParam<ScreenCase> {};

// On every screen and for every shape of creative: a close button of at least 12 % of the screen's
// height, on the screen, and a mark inside the ad that the close button does not cover.
TEST_P(HouseAdsLayoutTest, TheCloseButtonAndTheMarkKeepTheirPlace) {
  const ScreenCase& c = GetParam();
  eng::ads::ScreenRect close = HouseAds::closeButtonRect(c.ad, c.screen);
  EXPECT_GE(close.h, 0.12f * c.screen.y);
  EXPECT_EQ(close.w, close.h);
  EXPECT_GE(close.x, 0);
  EXPECT_GE(close.y, 0);
  EXPECT_LE(close.x + close.w, c.screen.x);
  EXPECT_LE(close.y + close.h, c.screen.y);
  for (bool banner : {false, true}) {
    eng::ads::ScreenRect mark = HouseAds::markRect(c.ad, c.screen, banner);
    EXPECT_GE(mark.h, std::min(0.05f * c.screen.y, 0.5f * c.ad.h)) << banner;
    EXPECT_GE(mark.x, c.ad.x);
    EXPECT_GE(mark.y, c.ad.y);
    EXPECT_LE(mark.y + mark.h, c.ad.y + c.ad.h);
    if (!banner) {
      EXPECT_LT(mark.x + mark.w, close.x);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HouseAdsLayoutTest,
                         ::testing::Values(ScreenCase{"Window", {1000, 600}, {0, 0, 1000, 600}},
                                           ScreenCase{"FlatCreative", {1000, 600}, {0, 200, 1000, 200}},
                                           ScreenCase{"Phone", {2400, 1080}, {300, 0, 1800, 1080}},
                                           ScreenCase{"PortraitTablet", {800, 1280}, {0, 400, 800, 480}},
                                           ScreenCase{"Banner", {2400, 1080}, {0, 0, 2400, 162}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
