// The loading scene on the real frame loop: its three timelines, the interstitial's chance, the play
// scene it opens, and values of the remote timing that the sequences do not anticipate.
#include "app/Loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "ads/MyAdsManager.h"
#include "platform/core/Log.h"
#include "services/remote/LoadRemotePolicy.h"
#include "support/FakeAds.h"
#include "support/Harness.h"

namespace {

using eng::ads::FakeAds;

/// Serves one small stand-in for every play scene and for "Home", and the real files otherwise:
/// what is under test is which scene the loading scene asks for.
class StandInScenes : public eng::AssetStore {
 public:
  StandInScenes(eng::AssetStore& real, std::string standIn) : real_(real), standIn_(std::move(standIn)) {}
  std::string sceneFile(const std::string& name) override {
    // Searching backwards from position 0 makes this a prefix test, so "Play0" and "Play8" match
    // while "Loading" goes to the real store.
    if (name == "Home" || name.rfind("Play", 0) == 0) return standIn_;
    return real_.sceneFile(name);
  }
  eng::TexturePtr texture(const std::string& p, std::string& e) override { return real_.texture(p, e); }
  eng::SpritePtr sprite(const std::string& p, std::string& e) override { return real_.sprite(p, e); }
  eng::AudioClipPtr audio(const std::string& p, std::string& e) override { return real_.audio(p, e); }
  eng::TemplatePtr templ(const std::string& p, std::string& e) override { return real_.templ(p, e); }

 private:
  eng::AssetStore& real_;
  std::string standIn_;
};

/// Something the player or a peer sees, at a game time counted from the loading scene's set-up.
struct Event {
  double time;
  std::string what;
};

// Times are rounded to hundredths for the failure message, finer than the tenths that are
// compared, so near misses at a rounding edge can be told apart.
std::string describe(const std::vector<Event>& events) {
  std::ostringstream s;
  for (auto& e : events) s << "  " << eng::formatNumber(std::round(e.time * 100) / 100) << " s: " << e.what << '\n';
  return s.str();
}

/// Same events at the same times (to a tenth of a second); order within one moment is free.
void expectTimeline(std::vector<Event> actual, std::vector<Event> expected) {
  // Rounds to the nearest tenth instead of using a tolerance: 3.98 s and 4.02 s both give 40 and
  // match, while 3.94 s gives 39 and does not. An expected time should therefore lie well inside
  // its tenth.
  auto key = [](const Event& e) { return std::make_pair(std::lround(e.time * 10), e.what); };
  auto byKey = [&](const Event& a, const Event& b) { return key(a) < key(b); };
  std::sort(actual.begin(), actual.end(), byKey);
  std::sort(expected.begin(), expected.end(), byKey);
  // The sizes are compared first because std::equal, given three iterators, would otherwise read
  // past the end of a shorter expected list.
  bool same =
      actual.size() == expected.size() && std::equal(actual.begin(), actual.end(), expected.begin(),
                                                     [&](const Event& a, const Event& b) { return key(a) == key(b); });
  EXPECT_TRUE(same) << "expected:\n" << describe(expected) << "actual:\n" << describe(actual);
}

/// Reports the loading screen's control layer being hidden and shown, also within the frame in which
/// the scene is left (when nothing else can still look at it).
class CanvasProbe : public eng::Component {
 public:
  // Static, so it is shared by all probes and must be emptied when a recording ends; while it is
  // empty, nothing is reported.
  static inline std::function<void(const std::string&)> report;
  void onEnable() override {
    // Adding the probe to an active canvas enables it for the first time. That is not the layer
    // being shown again, so the first call merely arms the probe.
    if (armed_ && report) report("canvas shown");
    armed_ = true;
  }
  void onDisable() override {
    // Hidden by a component, not removed with its scene.
    if (!gameObject().activeSelf() && report) report("canvas hidden");
  }

 private:
  bool armed_ = false;
};
ENG_COMPONENT(CanvasProbe) {}

class LoadingTest : public ::testing::Test {
 protected:
  // Each test starts from the state that an earlier scene would leave: ads set up, an interstitial
  // loaded and a services object that carries the timing.
  void SetUp() override {
    MyAdsManager::resetForTests();
    auto fake = std::make_unique<FakeAds>();
    // The raw pointer is taken before ownership moves to the runtime, because the unique_ptr is
    // empty afterwards.
    ads = fake.get();
    h.rt->setAds(std::move(fake));
    std::string standIn = h.tempDir() + "/standin.json";
    std::ofstream(standIn) << R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Level"}
    ]})";
    scenes = std::make_unique<StandInScenes>(h.assets, standIn);
    h.world.setAssets(scenes.get());

    // What the splash scene leaves behind: the services object and the ads, set up and loaded.
    h.loadJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "LoadAdsApp", "components": [{"type": "LoadRemotePolicy", "enabled": false}]},
      {"name": "AdsManager", "components": [{"type": "MyAdsManager"}]}
    ]})",
               "Splash");
    // The interstitial requested during set-up has loaded once this frame has run; the assertions
    // below stop the test early if it has not.
    h.step();
    ASSERT_NE(MyAdsManager::interstitial, nullptr);
    ASSERT_TRUE(MyAdsManager::interstitial->isLoaded());
  }
  void TearDown() override { MyAdsManager::resetForTests(); }

  LoadRemotePolicy& policy() { return *h.find("LoadAdsApp")->get<LoadRemotePolicy>(); }
  void timing(int caseToUse, int loadTime, int showTime) {
    policy().caseToUse = caseToUse;
    policy().loadTime = loadTime;
    policy().showTime = showTime;
  }
  /// One case's remote timing, the level "Scene" names, and whether the interstitial is ready.
  void arrange(int caseToUse, int loadTime, int showTime, bool ready, int scene) {
    timing(caseToUse, loadTime, showTime);
    h.prefs.setInt("Scene", scene);
    if (!ready) interstitialNotReady();
  }
  /// The shared interstitial is one that failed to load: nothing to show until it loads again.
  void interstitialNotReady() {
    ads->setNextLoadSucceeds(FakeAds::Kind::Interstitial, false);
    MyAdsManager::interstitial->load({});
    h.step();
    ASSERT_FALSE(MyAdsManager::interstitial->isLoaded());
  }

  /// Loads the real "Loading" scene and records, frame by frame, what happens until it is left.
  /// `during` runs before each frame with the game time since set-up.
  std::vector<Event> runLoading(float maxSeconds = 10, const std::function<void(double)>& during = {}) {
    // With the log emptied first, the index of lines already recorded can start at zero.
    eng::Log::clear();
    h.load("Loading");
    std::vector<Event> events;  // at world times until the end
    // Loading the scene has not yet run a frame, so the probe is in place before the set-up hides
    // the canvas.
    h.path("Canvas")->add<CanvasProbe>();
    // The callback refers to the local list. It has to be cleared before returning, or a later
    // change of the canvas would write into a list that no longer exists.
    CanvasProbe::report = [&](const std::string& what) { events.push_back({h.world.time(), what}); };
    Loading* loading = h.find("Loader")->get<Loading>();
    eng::Animator* spinner = h.path("Canvas/LoadingBar/ImageLoad")->get<eng::Animator>();
    // Read before the first frame. The counter does not yet hold 0 at this point, which is why
    // timelines with counting contain an event "count 0".
    int count = loading->getTimeSpend();
    bool animating = spinner->enabled();
    int shown = ads->interstitialsShown();
    size_t logged = 0;
    // A negative value means that no frame has run. The time after the first frame becomes the
    // zero of the timeline.
    double start = -1;
    for (int frame = 0; frame < maxSeconds * 60; ++frame) {
      // Passes the time that the coming frame will reach, one sixtieth of a second ahead, so the
      // callback can act just before that frame. It is not called ahead of the set-up frame.
      if (during && start >= 0) during(h.world.time() + 1.0 / 60 - start);
      h.step();
      double t = h.world.time();
      if (start < 0) start = t;
      auto& lines = h.log();
      for (; logged < lines.size(); ++logged) events.push_back({t, "log " + lines[logged]});
      if (ads->interstitialsShown() != shown) {
        shown = ads->interstitialsShown();
        events.push_back({t, "ad shown"});
      }
      // Must come before the checks below: once the scene is left, the loader and the spinner are
      // gone and their pointers may not be used. A count reached in the leaving frame is therefore
      // not recorded, so a run of 5 s ends with "opened Play3" and has no "count 5".
      if (h.world.sceneName() != "Loading") {
        events.push_back({t, "opened " + h.world.sceneName()});
        break;
      }
      if (loading->getTimeSpend() != count) {
        count = loading->getTimeSpend();
        events.push_back({t, "count " + std::to_string(count)});
      }
      if (spinner->enabled() != animating) {
        animating = spinner->enabled();
        events.push_back({t, animating ? "animation " + eng::formatNumber(spinner->speed) : "animation stops"});
      }
    }
    CanvasProbe::report = nullptr;
    // Everything was recorded in world time, the probe's events included, so a single subtraction
    // puts it all on the scene's own clock.
    for (auto& e : events) e.time -= start;
    return events;
  }

  test::Harness h;
  // Borrowed: the runtime owns the object.
  FakeAds* ads = nullptr;
  std::unique_ptr<StandInScenes> scenes;
};

TEST_F(LoadingTest, TakesTheTimingFromTheRemoteSettings) {
  timing(1, 7, 4);
  // In case 1 a ready ad would come first and delay the animation, so the ad is made unavailable
  // and the speed can be read after one frame.
  interstitialNotReady();
  h.load("Loading");
  Loading* loading = h.find("Loader")->get<Loading>();
  h.step();
  EXPECT_EQ(loading->getCaseToUse(), 1);
  EXPECT_EQ(loading->getLoadTime(), 7);
  EXPECT_EQ(loading->getShowTime(), 4);
  EXPECT_TRUE(h.logged("animationShow 0.2857143"));
  // The animation lasts 2 s at normal speed, so filling 7 s needs a speed of 2/7, about 0.2857143,
  // the same number as in the log line.
  EXPECT_FLOAT_EQ(h.path("Canvas/LoadingBar/ImageLoad")->get<eng::Animator>()->speed, 2.0f / 7.0f);
}

// The bar is the loading animation, so it is full when the level opens, whatever the remote time.
TEST_F(LoadingTest, TheBarFillsOverTheRemoteLoadingTime) {
  for (int loadTime : {3, 7}) {
    timing(2, loadTime, 2);
    interstitialNotReady();
    // Starting from -1 makes both checks fail if the callback never gets to sample the bar.
    float half = -1, last = -1;
    runLoading(10, [&](double t) {
      eng::GameObject* bar = h.path("Canvas/LoadingBar/ImageLoad");
      if (!bar) return;
      float fill = bar->get<eng::UIImage>()->fill;
      // Overwritten until half the loading time has passed, so it ends up as the last fill before
      // the midpoint: at 1.5 s for a loading time of 3, at 3.5 s for 7.
      if (t <= loadTime / 2.0) half = fill;
      last = fill;
    });
    EXPECT_NEAR(half, 0.525f, 0.03f) << "loadTime " << loadTime;
    EXPECT_GT(last, 0.97f) << "loadTime " << loadTime;
  }
}

// The five rows of the default timeline (loadTime 5, showTime 2), level 3.
struct Row {
  const char* name;
  int caseToUse;
  bool ready;
  std::vector<Event> expected;
};

class LoadingTimelineTest : public LoadingTest, public ::testing::WithParamInterface<Row> {};

// The order matters: timing, scene number and the state of the ad must all be in place before the
// loading scene starts.
TEST_P(LoadingTimelineTest, FollowsTheTimeline) {
  const Row& row = GetParam();
  timing(row.caseToUse, 5, 2);
  h.prefs.setInt("Scene", 3);
  if (!row.ready) interstitialNotReady();
  expectTimeline(runLoading(), row.expected);
}

// The two trailing spaces belong to the logged text, and lines are compared exactly.
const std::string kLoaded = "log MyAdsManager.interstitial.IsLoaded()  ";

// The speed 0.4 is the 2 s animation stretched over 5 s. With the ad first, the controls return
// after 0.5 s and every later step shifts by that much, so the level opens at 5.5 s. In case 2 a
// ready ad appears at the show time, 2 s, and the level opens in the same moment without waiting
// for the fifth second. Case 3 does not wait at all, whether or not an ad is ready.
INSTANTIATE_TEST_SUITE_P(
    Defaults, LoadingTimelineTest,
    ::testing::Values(Row{"AdFirstReady",
                          1,
                          true,
                          {{0, kLoaded + "True"},
                           {0, "canvas hidden"},
                           {0, "ad shown"},
                           {0, "count 0"},
                           {0.5, "canvas shown"},
                           {0.5, "log animationShow 0.4"},
                           {0.5, "animation 0.4"},
                           {1.5, "log timer 1"},
                           {1.5, "count 1"},
                           {2.5, "log timer 2"},
                           {2.5, "count 2"},
                           {3.5, "log timer 3"},
                           {3.5, "count 3"},
                           {4.5, "log timer 4"},
                           {4.5, "count 4"},
                           {5.5, "log timer 5"},
                           {5.5, "opened Play3"}}},
                      Row{"AdFirstNotReady",
                          1,
                          false,
                          // The controls are hidden and shown again within the set-up frame.
                          {{0, "canvas hidden"},
                           {0, "canvas shown"},
                           {0, kLoaded + "False"},
                           {0, "log animationShow 0.4"},
                           {0, "animation 0.4"},
                           {0, "count 0"},
                           {1, "log timer 1"},
                           {1, "count 1"},
                           {2, "log timer 2"},
                           {2, "count 2"},
                           {3, "log timer 3"},
                           {3, "count 3"},
                           {4, "log timer 4"},
                           {4, "count 4"},
                           {5, "log timer 5"},
                           {5, "opened Play3"}}},
                      Row{"DuringLoadingReady",
                          2,
                          true,
                          {{0, "animation 0.4"}, {0, "count 0"}, {1, "count 1"}, {2, "ad shown"}, {2, "opened Play3"}}},
                      Row{"DuringLoadingNeverReady",
                          2,
                          false,
                          {{0, "animation 0.4"},
                           {0, "count 0"},
                           {1, "count 1"},
                           {2, "count 2"},
                           {3, "count 3"},
                           {4, "count 4"},
                           {5, "log Done Loading"},
                           {5, "opened Play3"}}},
                      Row{"AtOnceReady", 3, true, {{0, "canvas hidden"}, {0, "ad shown"}, {0, "opened Play3"}}},
                      Row{"AtOnceNotReady", 3, false, {{0, "canvas hidden"}, {0, "opened Play3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the whole range from 0 to 8. Case 3 leaves in the set-up frame, so one second is ample
// for each round.
TEST_F(LoadingTest, OpensThePlaySceneThatSceneNames) {
  for (int scene = 0; scene <= 8; ++scene) {
    SCOPED_TRACE(scene);
    timing(3, 5, 2);
    h.prefs.setInt("Scene", scene);
    auto events = runLoading(1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().what, "opened Play" + std::to_string(scene));
    // Moves to a neutral scene, so the next round cannot mistake the play scene of this one for
    // its own result.
    h.loadJson(R"({"objects": []})", "Between");
  }
}

// A missing key reads as 0, which names Play0. With no ad to cut it short, the full loading time
// of 5 s passes first.
TEST_F(LoadingTest, SceneNeverWrittenOpensPlay0) {
  ASSERT_FALSE(h.prefs.hasKey("Scene"));
  timing(2, 5, 2);
  interstitialNotReady();
  auto events = runLoading();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().what, "opened Play0");
  EXPECT_NEAR(events.back().time, 5, 0.05);
}

// Takes the values just outside the range from 0 to 8 on either side.
TEST_F(LoadingTest, ASceneValueNoButtonWritesGoesHome) {
  for (int scene : {9, -1}) {
    SCOPED_TRACE(scene);
    timing(3, 5, 2);
    h.prefs.setInt("Scene", scene);
    auto events = runLoading(1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().what, "opened Home");
    h.loadJson(R"({"objects": []})", "Between");
  }
}

TEST_F(LoadingTest, ABareSceneStillOpensThePlayScene) {
  // No services object, no control layer, no animation: the defaults and the count remain.
  h.world.destroy(h.find("LoadAdsApp"));
  interstitialNotReady();
  h.loadJson(R"({"objects": [{"name": "Loader", "components": [{"type": "Loading"}]}]})", "Loading");
  // Stopping at 4.9 s and going on to 5.1 s brackets the built-in loading time of 5 s without
  // depending on the exact frame.
  h.run(4.9f);
  EXPECT_EQ(h.world.sceneName(), "Loading");
  h.run(0.2f);
  EXPECT_EQ(h.world.sceneName(), "Play0");
  EXPECT_EQ(h.logCount("Done Loading"), 1);
}

// The back key works here as in every other scene: the quit dialog opens and the count waits for it.
TEST_F(LoadingTest, TheBackKeyOpensTheQuitDialogAndTheCountWaits) {
  arrange(2, 5, 2, false, 2);
  h.load("Loading");
  Loading* loading = h.find("Loader")->get<Loading>();
  h.run(1.5f);
  ASSERT_EQ(loading->getTimeSpend(), 1);
  ASSERT_EQ(h.find("DialogQuit"), nullptr);

  // One press of the back key: the dialog open or shut, and the game paused with it.
  auto back = [&](bool opens) {
    h.back();
    h.step();
    EXPECT_EQ(h.find("DialogQuit") != nullptr, opens);
    EXPECT_EQ(h.world.timeScale(), opens ? 0 : 1);
    EXPECT_EQ(h.world.audioPaused(), opens);
  };
  back(true);
  h.run(20);
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(loading->getTimeSpend(), 1);
  back(false);
  // The rest of the count: 3.5 s more.
  h.run(3.4f);
  EXPECT_EQ(h.world.sceneName(), "Loading");
  h.run(0.2f);
  EXPECT_EQ(h.world.sceneName(), "Play2");
}

// The banner has to be visible beforehand, otherwise a loading scene that did nothing would pass
// as well.
TEST_F(LoadingTest, HidesTheBannerAtItsStart) {
  MyAdsManager::ShowBanner();
  ASSERT_TRUE(ads->bannerVisible());
  timing(2, 5, 2);
  h.load("Loading");
  h.step();
  EXPECT_FALSE(ads->bannerVisible());
  EXPECT_EQ(ads->bannerCalls().back(), "hide");
}

TEST_F(LoadingTest, AnInterstitialReadyLateIsShownAtThatCount) {
  timing(2, 5, 2);
  h.prefs.setInt("Scene", 1);
  interstitialNotReady();
  bool asked = false;
  auto events = runLoading(10, [&](double t) {
    // Between the counts of 3 and 4 the network delivers an ad.
    if (!asked && t > 3.5) {
      asked = true;
      MyAdsManager::interstitial->load({});
    }
  });
  expectTimeline(events, {{0, "animation 0.4"},
                          {0, "count 0"},
                          {1, "count 1"},
                          {2, "count 2"},
                          {3, "count 3"},
                          {4, "ad shown"},
                          {4, "opened Play1"}});
}

// Both limits fall on the count of 3. Finishing must not suppress the ad: the log line, the ad and
// the new scene all belong to that moment. The speed is 2/3.
TEST_F(LoadingTest, ShowTimeAtTheLoadTimeShowsTheAdWithTheLastCount) {
  timing(2, 3, 3);
  h.prefs.setInt("Scene", 4);
  expectTimeline(runLoading(), {{0, "animation 0.6666667"},
                                {0, "count 0"},
                                {1, "count 1"},
                                {2, "count 2"},
                                {3, "log Done Loading"},
                                {3, "ad shown"},
                                {3, "opened Play4"}});
  EXPECT_EQ(ads->interstitialsShown(), 1);
}

// An ad is ready all along, but loading ends at 3 s and the count of 4 at which it would be shown
// never comes.
TEST_F(LoadingTest, ShowTimeAfterTheLoadTimeLeavesNoRoomForTheAd) {
  timing(2, 3, 4);
  h.prefs.setInt("Scene", 4);
  expectTimeline(runLoading(), {{0, "animation 0.6666667"},
                                {0, "count 0"},
                                {1, "count 1"},
                                {2, "count 2"},
                                {3, "log Done Loading"},
                                {3, "opened Play4"}});
  EXPECT_EQ(ads->interstitialsShown(), 0);
}

// The scene is left within its set-up frame, so neither a count nor an animation is recorded. A
// ready ad is still shown, although the count never gets to the show time of 2.
TEST_F(LoadingTest, NoLoadTimeOpensThePlaySceneAtOnce) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready);
    timing(2, 0, 2);
    h.prefs.setInt("Scene", 5);
    if (ready && !MyAdsManager::interstitial->isLoaded()) {
      MyAdsManager::interstitial->load({});
      h.step();
    }
    if (!ready) interstitialNotReady();
    std::vector<Event> expected = {{0, "log Done Loading"}, {0, "opened Play5"}};
    if (ready) expected.push_back({0, "ad shown"});
    expectTimeline(runLoading(), expected);
    // Closes the ad before the second round, which needs an interstitial that failed to load and
    // no ad left on screen.
    if (ready) ads->closeInterstitial();
    h.loadJson(R"({"objects": []})", "Between");
    h.step();
  }
}

/// An ad network whose interstitial still reports loaded while it is on screen.
class StickyInterstitial : public eng::ads::Interstitial {
 public:
  // Does nothing, because this ad counts as loaded from the start and stays so even after it was
  // shown.
  void load(const eng::ads::AdRequest&) override {}
  bool isLoaded() const override { return true; }
  void show() override { ++shows; }
  int shows = 0;
};

TEST_F(LoadingTest, NoLoadTimeAndNoShowTimeShowsTheAdOnce) {
  // Both the count's interstitial step and the set-up's own check find the ad ready.
  auto sticky = std::make_shared<StickyInterstitial>();
  // Replaces the manager's shared interstitial, so shows now go to this object and not to the fake
  // network.
  MyAdsManager::interstitial = sticky;
  timing(2, 0, 0);
  h.prefs.setInt("Scene", 5);
  // No "ad shown" is listed, since the recorder watches the fake network's counter, which this ad
  // does not touch. The object's own count and the manager's count are checked instead.
  expectTimeline(runLoading(), {{0, "log Done Loading"}, {0, "opened Play5"}});
  EXPECT_EQ(sticky->shows, 1);
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(), 1);
}

// With the ad first, even a loading time of 0 passes through one count: the scene counts 0, waits
// a second and leaves at 1. The speed of 2 fits the 2 s animation into that second.
TEST_F(LoadingTest, AdFirstWithNoLoadTimeLeavesAfterTheFirstCount) {
  timing(1, 0, 2);
  h.prefs.setInt("Scene", 6);
  interstitialNotReady();
  // The 2-second animation plays out in the one second the scene stays.
  expectTimeline(runLoading(), {{0, "canvas hidden"},
                                {0, "canvas shown"},
                                {0, kLoaded + "False"},
                                {0, "log animationShow 2"},
                                {0, "animation 2"},
                                {0, "count 0"},
                                {1, "log timer 1"},
                                {1, "opened Play6"}});
}

// After four ads the manager is at its limit. Although a fifth is loaded, the timeline has no line
// asking whether it is, and the animation starts at once with speed 1, its 2 s matching the
// loading time.
TEST_F(LoadingTest, AdFirstPastTheCapStartsTheAnimationWithoutAsking) {
  // Four interstitials shown and closed this run.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(MyAdsManager::interstitial->isLoaded());
    MyAdsManager::ShowInterStitial();
    ASSERT_TRUE(ads->closeInterstitial());
    h.step();  // closed: a new one is loading
    h.step();  // and loaded
  }
  ASSERT_EQ(MyAdsManager::GetNumAdsShow(), 4);
  ASSERT_TRUE(MyAdsManager::interstitial->isLoaded());
  // Earlier shows are already in the counter, so the check afterwards compares with this number
  // and not with zero.
  int shownBefore = ads->interstitialsShown();
  timing(1, 2, 2);
  h.prefs.setInt("Scene", 7);
  expectTimeline(runLoading(), {{0, "canvas hidden"},
                                {0, "canvas shown"},
                                {0, "log animationShow 1"},
                                {0, "animation 1"},
                                {0, "count 0"},
                                {1, "log timer 1"},
                                {1, "count 1"},
                                {2, "log timer 2"},
                                {2, "opened Play7"}});
  EXPECT_EQ(ads->interstitialsShown(), shownBefore);
  // Looks for the prefix at position 0 of every line, so any question to the interstitial would be
  // found, whatever its answer.
  for (auto& line : h.log()) EXPECT_EQ(line.rfind("MyAdsManager.interstitial", 0), std::string::npos) << line;
}

TEST_F(LoadingTest, TheCloseAfterThePlaySceneOpenedStillReachesTheManager) {
  timing(2, 5, 2);
  h.prefs.setInt("Scene", 8);
  // A weak pointer watches the ad without keeping it alive, so the test does not alter how long
  // the manager's object exists. If it has been freed, lock() gives null, which also differs from
  // the new interstitial.
  std::weak_ptr<eng::ads::Interstitial> shownAd = MyAdsManager::interstitial;
  auto events = runLoading();
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(events.back().what, "opened Play8");
  ASSERT_TRUE(ads->interstitialShowing());
  // The loader is already gone while its ad is on screen, so the close event cannot depend on
  // anything in the loading scene.
  EXPECT_EQ(h.find("Loader"), nullptr);

  h.run(1);  // the child looks at the ad while the level waits
  ASSERT_TRUE(ads->closeInterstitial());
  // One frame delivers the close, which makes the manager create a new interstitial; the next
  // frame completes that one's loading.
  h.step();
  EXPECT_EQ(h.logCount("close called"), 1);
  EXPECT_FALSE(ads->interstitialShowing());
  // The manager holds a fresh interstitial, loading.
  EXPECT_NE(MyAdsManager::interstitial.get(), shownAd.lock().get());
  h.step();
  EXPECT_TRUE(MyAdsManager::interstitial->isLoaded());
  EXPECT_EQ(h.world.sceneName(), "Play8");
}

// Values the remote record may carry that the sequences do not anticipate.
struct OddCase {
  // The same layout as the default rows, but with all three timing numbers free so that they can
  // take unusual values.
  const char* name;
  int caseToUse, loadTime, showTime;
  bool ready;
  std::vector<Event> expected;
};

class LoadingOddTimingTest : public LoadingTest, public ::testing::WithParamInterface<OddCase> {};

TEST_P(LoadingOddTimingTest, StillOpensThePlayScene) {
  const OddCase& c = GetParam();
  arrange(c.caseToUse, c.loadTime, c.showTime, c.ready, 2);
  expectTimeline(runLoading(), c.expected);
}

// Unknown cases follow the timeline of case 2: in case 7 the ad comes at the show time of 2 s,
// before the loading time of 3 s is over. A loading time of -3 gives the same results as 0,
// including the single count when the ad goes first. With a show time of -1 the condition already
// holds at the count of 0, so the scene is left in its set-up frame and neither count nor
// animation is seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingOddTimingTest,
    ::testing::Values(
        // An unknown case runs the usual loading.
        OddCase{"UnknownCaseZero",
                0,
                2,
                5,
                false,
                {{0, "animation 1"}, {0, "count 0"}, {1, "count 1"}, {2, "log Done Loading"}, {2, "opened Play2"}}},
        OddCase{"UnknownCaseSeven",
                7,
                3,
                2,
                true,
                {{0, "animation 0.6666667"}, {0, "count 0"}, {1, "count 1"}, {2, "ad shown"}, {2, "opened Play2"}}},
        // A negative loading time is no loading time.
        OddCase{"NegativeLoadTime", 2, -3, 2, false, {{0, "log Done Loading"}, {0, "opened Play2"}}},
        OddCase{"NegativeLoadTimeAdFirst",
                1,
                -3,
                2,
                false,
                {{0, "canvas hidden"},
                 {0, "canvas shown"},
                 {0, kLoaded + "False"},
                 {0, "log animationShow 2"},
                 {0, "animation 2"},
                 {0, "count 0"},
                 {1, "log timer 1"},
                 {1, "opened Play2"}}},
        // A negative show time lets the ad come with the first count.
        OddCase{"NegativeShowTime", 2, 5, -1, true, {{0, "ad shown"}, {0, "opened Play2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A record may ask for any time; the child waits at most 10 s, and the log says what was cut.
struct LongCase {
  const char* name;
  int caseToUse, loadTime, showTime;
  bool ready;
  double opensAt;
  bool adShown;
  const char* line;  // the one line naming the clamped value, or null
};

class LoadingLongTimeTest : public LoadingTest, public ::testing::WithParamInterface<LongCase> {};

TEST_P(LoadingLongTimeTest, CountsAtMostTenSeconds) {
  const LongCase& c = GetParam();
  arrange(c.caseToUse, c.loadTime, c.showTime, c.ready, 1);
  auto events = runLoading(30);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().what, "opened Play1") << describe(events);
  EXPECT_NEAR(events.back().time, c.opensAt, 0.05);
  EXPECT_EQ(ads->interstitialsShown(), c.adShown ? 1 : 0);
  int lines = 0;
  for (auto& line : h.log()) lines += line.rfind("Loading: remote ", 0) == 0;
  EXPECT_EQ(lines, c.line ? 1 : 0);
  if (c.line) {
    EXPECT_TRUE(h.logged(c.line));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingLongTimeTest,
    ::testing::Values(LongCase{"HugeLoadTime", 2, 2147483647, 2, false, 10, false,
                               "Loading: remote loadTime 2147483647 counted as 10 s"},
                      LongCase{"HugeLoadTimeAdFirst", 1, 2147483647, 2, false, 10, false,
                               "Loading: remote loadTime 2147483647 counted as 10 s"},
                      // The ad still gets its chance at the last count, as with a show time at the load time.
                      LongCase{"BothTooLong", 2, 600, 30, true, 10, true,
                               "Loading: remote loadTime 600 and showTime 30 counted as 10 s"},
                      LongCase{"ShowTimeTooLong", 2, 4, 11, true, 4, false,
                               "Loading: remote showTime 11 counted as 10 s"},
                      LongCase{"TenIsKept", 2, 10, 10, false, 10, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
