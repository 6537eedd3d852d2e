// The remote settings loader on the real frame loop, against the development server on loopback.
#include "services/remote/LoadRemotePolicy.h"

#include <gtest/gtest.h>

#include "remote/ServedGame.h"
#include "services/promo/AppInAppGetter.h"
#include "services/promo/LoadXmlImage.h"

namespace {

using Parents = LoadRemotePolicy::ParentsControl;
using Policy = LoadRemotePolicy::PolicyControl;

// A comma-separated run of components without brackets, because servicesScene() puts it inside the
// array of the LoadAdsApp object. The last two receive the promotion fields, and a test that
// leaves them out checks the loader on its own.
const std::string kAllLoaders = R"({"type": "LoadRemotePolicy"}, {"type": "LoadAdsInApp"}, {"type": "LoadXmlImage"})";

// The base class starts the server and sets its address before the test body runs. Tests put their
// files and overrides in place before load(), so that the first request already meets them.
class LoadRemotePolicyTest : public served::ServedGame {
 protected:
  // Loads the scene without stepping a frame, so right after it the settings still have their
  // starting values. The null check has to come before services is used. When it fails it ends
  // load() and not the calling test.
  void load(const std::string& components = kAllLoaders) {
    h.loadJson(served::servicesScene(components));
    services = h.find("LoadAdsApp");
    ASSERT_NE(services, nullptr);
    policy = services->get<LoadRemotePolicy>();
  }
  // The values that hold until a record is read. The server folder's own settings record repeats
  // them except for BtPrivacyShow, so that switch is what tells a read record from an unread one.
  void expectDefaults() {
    EXPECT_EQ(policy->caseToUse, 2);
    EXPECT_EQ(policy->loadTime, 5);
    EXPECT_EQ(policy->showTime, 2);
    EXPECT_EQ(policy->BtPrivacyShow, Parents::Off);
    EXPECT_EQ(policy->PolicyShow, Policy::On);
  }
  // The counts show that both requests reached the server, and idle() that their answers are
  // finished too. idle() alone would already hold before the end request goes out. A repeated
  // request makes a count 2, and the wait then fails by timeout.
  bool bothRecordsAnswered() {
    return server->requestCount("/remote/settings.txt") == 1 && server->requestCount("/remote/end.txt") == 1 && idle();
  }

  // Both pointers are borrowed from the loaded scene and are null until load() has run.
  eng::GameObject* services = nullptr;
  LoadRemotePolicy* policy = nullptr;
};

TEST_F(LoadRemotePolicyTest, AddressesDefaultToTheDevelopmentServer) {
  load();
  EXPECT_EQ(policy->LinkServer, server->url("/remote/settings.txt"));
  EXPECT_EQ(policy->LinkServerForEnd, server->url("/remote/end.txt"));
  // Being persistent is what lets the settings outlive a scene change, as
  // ChangedSettingsStayAcrossSceneChanges checks.
  EXPECT_TRUE(services->persistent());
}

TEST_F(LoadRemotePolicyTest, AuthoredAddressesStayAndRelativeOnesAreOnTheServer) {
  served::writeFile(root() / "other/a.txt", "p=on|q=off|case=3|load=9|show=1");
  load(R"({"type": "LoadRemotePolicy", "LinkServer": "other/a.txt", "LinkServerForEnd": "http://127.0.0.1:1/x"})");
  // The field keeps the relative text as authored. It is joined to the server address for the
  // request, as the values from other/a.txt show below.
  EXPECT_EQ(policy->LinkServer, "other/a.txt");
  // Waiting for 3 works because the starting value is 2. The times can be checked straight after,
  // as one reading sets them together.
  ASSERT_TRUE(stepUntil([&] { return policy->caseToUse == 3; }));
  EXPECT_EQ(policy->loadTime, 9);
  EXPECT_EQ(policy->showTime, 1);
}

TEST_F(LoadRemotePolicyTest, GoodRecordsSetTheSettingsAndHandOnThePromotionFields) {
  load();
  ASSERT_TRUE(stepUntil([&] { return bothRecordsAnswered(); }));
  // server/remote/settings.txt
  EXPECT_EQ(policy->caseToUse, 2);
  EXPECT_EQ(policy->loadTime, 5);
  EXPECT_EQ(policy->showTime, 2);
  // The one setting here that differs from its starting value, and so the proof that the record
  // was applied.
  EXPECT_EQ(policy->BtPrivacyShow, Parents::On);
  EXPECT_EQ(policy->PolicyShow, Policy::On);
  auto* images = services->get<LoadXmlImage>();
  EXPECT_EQ(images->GooglePlayId, "com.tobbelwick.bubblebath");
  EXPECT_EQ(images->imageLink, "promo/single_first.png");
  // server/remote/end.txt
  EXPECT_EQ(images->GooglePlayIdEnd, "com.tobbelwick.farm");
  EXPECT_EQ(images->imageLinkEnd, "promo/single_end.png");
  EXPECT_NE(policy->stringDataJson().find("promo/single_end.png"), std::string::npos);
  // The pictures follow: both grids and both single pictures.
  ASSERT_TRUE(stepUntil([&] {
    return AppInAppGetter::GetGame_ZoneAC() && AppInAppGetter::GetGame_ZoneACEnd() && images->mySprite &&
           images->mySpriteEnd;
  }));
  // GetLink() gives the comma-separated store ids here and not the address of the picture.
  EXPECT_EQ(AppInAppGetter::GetGame_ZoneAC()->GetLink(),
            "com.tobbelwick.bubblebath,com.tobbelwick.kitchen,com.tobbelwick.garden,com.tobbelwick.dentist");
  EXPECT_EQ(AppInAppGetter::GetGame_ZoneACEnd()->GetLink(),
            "com.tobbelwick.bakery,com.tobbelwick.farm,com.tobbelwick.puzzle,com.tobbelwick.colours");
  EXPECT_EQ(AppInAppGetter::TimeDelayImage_ZoneAC, 2.0f);
}

// The values 1, 7 and 4 all differ from the starting 2, 5 and 2, so a loader created anew with the
// next scene would show.
TEST_F(LoadRemotePolicyTest, ChangedSettingsStayAcrossSceneChanges) {
  served::writeFile(root() / "remote/settings.txt", "p=on|q=off|case=1|load=7|show=4");
  load();
  ASSERT_TRUE(stepUntil([&] { return policy->loadTime == 7; }));
  h.loadJson(R"({"objects": [{"name": "Other"}]})", "Home");
  auto* kept = eng::componentOf<LoadRemotePolicy>(h.find("LoadAdsApp"));
  // The same address means the component itself was kept, and not a second one that read the
  // record again.
  ASSERT_EQ(kept, policy);
  EXPECT_EQ(kept->caseToUse, 1);
  EXPECT_EQ(kept->showTime, 4);
  // Five positions: the switches are not reached.
  EXPECT_EQ(kept->BtPrivacyShow, Parents::Off);
  EXPECT_EQ(kept->PolicyShow, Policy::On);
}

struct FailingAnswer {
  const char* name;
  devsrv::Override answer;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from LoadRemotePolicyTest.
class LoadRemotePolicyFailure : public LoadRemotePolicyTest, public ::testing::WithParamInterface<FailingAnswer> {};

// A record that cannot be fetched whole, or that is empty, must leave the settings and both
// promotion zones as they were.
TEST_P(LoadRemotePolicyFailure, ChangesNothing) {
  server->setOverride("/remote/settings.txt", GetParam().answer);
  server->setOverride("/remote/end.txt", GetParam().answer);
  load();
  ASSERT_TRUE(stepUntil([&] { return bothRecordsAnswered(); }));
  // One more second of frames, so that a late effect of the failed answers would still be seen.
  runFor(1);
  expectDefaults();
  auto* images = services->get<LoadXmlImage>();
  EXPECT_TRUE(images->GooglePlayId.empty());
  EXPECT_TRUE(images->GooglePlayIdEnd.empty());
  EXPECT_EQ(AppInAppGetter::LengthZoneAC, 0);
  EXPECT_EQ(AppInAppGetter::LengthZoneACEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, LoadRemotePolicyFailure,
                         ::testing::Values(FailingAnswer{"NotFound", {.status = 404}},
                                           FailingAnswer{"ServerError", {.status = 500}},
                                           FailingAnswer{"EmptyBody", {.status = 200, .generatedBytes = 0}},
                                           FailingAnswer{"CutBody", {.cutAfterBytes = 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadRemotePolicyTest, EndRecordIsRequestedOnceAfterThreeSecondsEvenWhileTheFirstIsPending) {
  // The delay runs in real time while a frame of game time costs little more than a 1 ms pause.
  // The three seconds, 180 frames, therefore normally pass before this answer arrives.
  server->setOverride("/remote/settings.txt", {.delayMs = 2500});
  load();
  // 2.9 and 3.1 enclose the three-second mark with a margin of several 1/60 s frames, so rounding
  // of the frame time cannot decide the outcome.
  runUntilTime(2.9);
  EXPECT_EQ(server->requestCount("/remote/end.txt"), 0);
  EXPECT_FALSE(h.logged("DOWNLOAD END"));
  runUntilTime(3.1);
  EXPECT_EQ(h.logCount("DOWNLOAD END"), 1);
  // Logged when the request goes out, while the settings record is still on its way.
  EXPECT_EQ(policy->BtPrivacyShow, Parents::Off);
  ASSERT_TRUE(stepUntil([&] { return server->requestCount("/remote/end.txt") == 1; }));
  // The slow settings record still arrives and is read.
  ASSERT_TRUE(stepUntil([&] { return policy->BtPrivacyShow == Parents::On; }));
  // Seven further seconds take the game time past ten, long enough for a repeating timer to show
  // itself as a second request.
  runFor(7);
  EXPECT_EQ(h.logCount("DOWNLOAD END"), 1);
  EXPECT_EQ(server->requestCount("/remote/end.txt"), 1);
  EXPECT_EQ(server->requestCount("/remote/settings.txt"), 1);
}

TEST_F(LoadRemotePolicyTest, WithoutServerTheDefaultsStay) {
  server->stop();
  load();
  // Four seconds pass the three-second mark, so the end request is attempted as well. The failed
  // settings request does not hold it back.
  runFor(4);
  ASSERT_TRUE(stepUntil([&] { return idle(); }));
  expectDefaults();
  EXPECT_EQ(h.logCount("DOWNLOAD END"), 1);
}

// Calls the reading directly, with no frame stepped, so the values checked below come from this
// text and not from the server's records.
TEST_F(LoadRemotePolicyTest, ReadingAppliesTheWorkedExampleAndHandsOnInOrder) {
  load();
  policy->ParseDataServer(
      "privacy=on|policy=off|case=1|load=6|show=3|ids=com.example.one,com.example.two,com.example.three,"
      "com.example.four|grid=promo/none.png|pid=com.example.five|pic=promo/none2.png");
  EXPECT_EQ(policy->caseToUse, 1);
  EXPECT_EQ(policy->loadTime, 6);
  EXPECT_EQ(policy->showTime, 3);
  EXPECT_EQ(policy->BtPrivacyShow, Parents::On);
  EXPECT_EQ(policy->PolicyShow, Policy::Off);
  auto* images = services->get<LoadXmlImage>();
  EXPECT_EQ(images->GooglePlayId, "com.example.five");
  EXPECT_EQ(images->imageLink, "promo/none2.png");
  // A length above zero shows that the grid was handed on too. It is 0 where that step is not
  // reached.
  EXPECT_EQ(AppInAppGetter::LengthZoneAC, 2);
}

// The steps run as case, load, show, the hand-offs, then the switches. "5s" is no integer, so
// case=3 stays while loadTime and everything after it keep their starting values.
TEST_F(LoadRemotePolicyTest, ReadingStopsAtTheFirstStepThatCannotBeDone) {
  load();
  policy->ParseDataServer("p=on|q=off|case=3|load=5s|show=1|ids=a|grid=b|pid=c|pic=d");
  EXPECT_EQ(policy->caseToUse, 3);
  EXPECT_EQ(policy->loadTime, 5);
  EXPECT_EQ(policy->showTime, 2);
  // Although "p=on" stands first in the text, the switches are set last and are not reached.
  EXPECT_EQ(policy->BtPrivacyShow, Parents::Off);
  EXPECT_EQ(policy->PolicyShow, Policy::On);
  EXPECT_TRUE(services->get<LoadXmlImage>()->imageLink.empty());
  EXPECT_EQ(AppInAppGetter::LengthZoneAC, 0);
}

// With no component to receive them, the picture and the grid are dropped, but the reading goes on
// to the switches behind them.
TEST_F(LoadRemotePolicyTest, MissingLoadersSkipOnlyTheirHandOff) {
  load(R"({"type": "LoadRemotePolicy"})");
  policy->ParseDataServer("p=on|q=off|case=1|load=6|show=3|ids=a|grid=b|pid=c|pic=d");
  EXPECT_EQ(policy->BtPrivacyShow, Parents::On);
  EXPECT_EQ(policy->PolicyShow, Policy::Off);
  policy->ParseDataServerEnd("ids=a|grid=b|pid=c|pic=d");
  EXPECT_EQ(AppInAppGetter::LengthZoneACEnd, 0);
}

}  // namespace
