// The privacy button and the policy popup, following the remote switches and the network.
#include "services/remote/RemoteControlPolicy.h"

#include <gtest/gtest.h>

#include <atomic>

#include "services/remote/LoadRemotePolicy.h"
#include "services/remote/TestConnect.h"
#include "support/Harness.h"

namespace {

using Switch = LoadRemotePolicy::ParentsControl;
using Policy = LoadRemotePolicy::PolicyControl;

// The settings loader and the probe are authored disabled: the test plays the record and the probe.
const char* kServices = R"({"objects": [{"name": "LoadAdsApp", "components": [
  {"type": "LoadRemotePolicy", "enabled": false}, {"type": "TestConnect", "enabled": false}]}]})";

// Both popups are authored inactive, so one that is active later was shown by the component. The
// button is authored without that flag, so finding it hidden after loading is the component's
// doing.
const char* kHome = R"({"objects": [
  {"name": "Policy", "components": [{"type": "RemoteControlPolicy", "BtPrivacy": "Corner/BtPrivacy",
    "PopUpPolicy_destroy": "Popup", "PopUpPolicy2_dontDestroy": "Popup2"}]},
  {"name": "Corner", "children": [{"name": "BtPrivacy"}]},
  {"name": "Popup", "active": false}, {"name": "Popup2", "active": false}
]})";

// The services object is loaded first and outlives the later scene loads, which is why remote and
// probe stay usable after loadHome().
struct RemoteControlPolicyTest : ::testing::Test {
  void SetUp() override {
    h.loadJson(kServices, "Splash");
    auto* services = h.find("LoadAdsApp");
    remote = services->get<LoadRemotePolicy>();
    probe = services->get<TestConnect>();
    // Starts every test online, so a hidden button has to be explained by the switch or the probe
    // until a test cuts the network.
    h.device.setReachable(true);
  }
  // Each call builds the Home scene anew and so runs the component's creation again, with the
  // switches as they stand at that moment.
  void loadHome() { h.loadJson(kHome, "Home"); }
  // Asks whether the button can be seen, which includes its parents. popup() below asks only for
  // the object's own flag.
  bool button() { return h.path("Corner/BtPrivacy")->activeInScene(); }
  bool popup() { return h.path("Popup")->activeSelf(); }
  test::Harness h;
  LoadRemotePolicy* remote = nullptr;
  TestConnect* probe = nullptr;
};

// The button needs three things in the frame: the switch on, a probe that succeeded and a
// reachable network. The steps add them one by one, then take the switch away.
TEST_F(RemoteControlPolicyTest, OnlineWithTheSwitchOnTheButtonShowsInTheFirstFrameBothHold) {
  loadHome();
  EXPECT_FALSE(button());  // created with the switch at its starting Off
  h.step();
  EXPECT_FALSE(button());
  remote->BtPrivacyShow = Switch::On;  // the record arrives
  h.step();
  EXPECT_FALSE(button());  // no probe has succeeded yet
  probe->Connected = true;
  h.step();
  EXPECT_TRUE(button());
  remote->BtPrivacyShow = Switch::Off;
  h.step();
  EXPECT_FALSE(button());
}

TEST_F(RemoteControlPolicyTest, WithoutNetworkTheButtonHidesInThatFrameAndConnectedReadsFalse) {
  remote->BtPrivacyShow = Switch::On;
  probe->Connected = true;
  loadHome();
  EXPECT_TRUE(button());  // at creation the network is not consulted
  h.step();
  EXPECT_TRUE(button());
  h.device.setReachable(false);
  h.step();
  EXPECT_FALSE(button());
  // The component clears the probe's flag itself when the network is gone. That is why the return
  // of the network alone does not bring the button back.
  EXPECT_FALSE(probe->Connected);
  h.device.setReachable(true);
  h.step();
  EXPECT_FALSE(button());  // until the next probe succeeds
  probe->Connected = true;
  h.step();
  EXPECT_TRUE(button());
}

// The network stays reachable here, so the button must follow Connected by itself.
TEST_F(RemoteControlPolicyTest, ALostProbeHidesTheButtonEvenWithNetwork) {
  remote->BtPrivacyShow = Switch::On;
  probe->Connected = true;
  loadHome();
  h.step();
  probe->Connected = false;
  h.step();
  EXPECT_FALSE(button());
}

TEST_F(RemoteControlPolicyTest, WithTheSwitchOffTheButtonNeverShows) {
  probe->Connected = true;
  loadHome();
  for (bool reachable : {true, false, true}) {
    h.device.setReachable(reachable);
    // A frame without network resets Connected, so it is set again for the last round. Otherwise
    // that round would pass because of the probe and not because of the switch.
    if (reachable) probe->Connected = true;
    h.step(3);
    EXPECT_FALSE(button());
  }
}

TEST_F(RemoteControlPolicyTest, AButtonUnderAHiddenParentIsActivatedAgainEveryFrame) {
  remote->BtPrivacyShow = Switch::On;
  probe->Connected = true;
  loadHome();
  h.path("Corner")->setActive(false);
  auto* bt = h.path("Corner/BtPrivacy");
  for (int i = 0; i < 3; ++i) {
    // Hides the button before every frame, so each pass proves a new activation. activeSelf() is
    // checked because the hidden parent keeps button() false throughout.
    bt->setActive(false);
    h.step();
    EXPECT_TRUE(bt->activeSelf()) << i;
  }
  h.path("Corner")->setActive(true);
  // No frame is stepped after the parent returns: the button's own flag was already set.
  EXPECT_TRUE(button());
}

TEST_F(RemoteControlPolicyTest, ThePolicyPopupFollowsTheSwitchAtCreationOnly) {
  loadHome();
  EXPECT_TRUE(popup());  // the starting On, before any record
  remote->PolicyShow = Policy::Off;
  h.step();
  EXPECT_TRUE(popup());
  // A second creation is needed for the changed switch to take effect.
  loadHome();
  EXPECT_FALSE(popup());
}

TEST_F(RemoteControlPolicyTest, ShowPopupShowsTheSecondPopup) {
  loadHome();
  // The method is reached by its name as text, so renaming it breaks callers without a compile
  // error.
  EXPECT_TRUE(h.path("Policy")->sendMessage("ShowPopup"));
  EXPECT_TRUE(h.path("Popup2")->activeSelf());
}

// With LoadAdsApp deactivated the component falls back to the same picture as the starting values:
// no button, but the policy popup.
TEST_F(RemoteControlPolicyTest, WithoutTheServicesObjectTheButtonStaysHiddenAndThePolicyShows) {
  h.find("LoadAdsApp")->setActive(false);
  loadHome();
  h.step(3);
  EXPECT_FALSE(button());
  EXPECT_TRUE(popup());
}

TEST(TestConnectSetting, ConnectedStartsFalseAndNoSceneCanAuthorIt) {
  test::Harness h;
  auto errors = h.tryLoadJson(R"({"objects": [{"name": "LoadAdsApp", "components": [
      {"type": "TestConnect", "enabled": false, "Connected": true}]}]})");
  // Must hold before errors[0] is read. Exactly one error means that Connected alone was refused
  // and the rest of the scene was accepted.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Connected"), std::string::npos) << errors[0];
  h.loadJson(R"({"objects": [{"name": "LoadAdsApp", "components": [{"type": "TestConnect", "enabled": false}]}]})");
  EXPECT_FALSE(h.find("LoadAdsApp")->get<TestConnect>()->Connected);
}

}  // namespace

// The network as the device watches it: a change heard by the watching thread (here a stand-in for the
// kernel's notice) is what the next frame reads, with no asking of the system in between.
TEST_F(RemoteControlPolicyTest, ANetworkChangeHeardByTheWatchHidesTheButtonInTheNextFrame) {
  // Static: the watch's thread may still ask while the fixture goes.
  static std::atomic<bool> up;
  static std::atomic<int> asked;
  up = true;
  asked = 0;
  h.device.setReachable(std::nullopt);
  h.device.watchNetwork([&] {
    ++asked;
    return up.load();
  });
  remote->BtPrivacyShow = Switch::On;
  probe->Connected = true;
  loadHome();
  h.step();
  eng::NetworkWatch& watch = h.device.networkWatch();
  if (!watch.watching()) GTEST_SKIP() << "no netlink here: every read asks the system";
  EXPECT_TRUE(button());
  const int askedAtStart = asked;
  h.step(30);
  EXPECT_EQ(asked, askedAtStart);  // frames read the flag only
  EXPECT_TRUE(button());

  up = false;
  uint64_t seen = watch.answers();
  watch.poke();
  ASSERT_TRUE(watch.awaitAnswer(seen, std::chrono::seconds(30)));
  h.step();
  EXPECT_FALSE(button());
  EXPECT_FALSE(probe->Connected);
}
