// The connectivity probe cycle on the real frame loop, against the development server on loopback.
#include "services/remote/TestConnect.h"

#include <gtest/gtest.h>

#include "remote/ServedGame.h"

namespace {

// Loads a scene holding the probe component, steps the frame loop, and compares what the component
// reports (Connected, tested()) with the requests the server counted. Answers are set up on the
// server before load(), so the very first probe already meets them. Waiting is done with
// stepUntil, because an answer takes an unknown number of frames.
class TestConnectTest : public served::ServedGame {
 protected:
  // The settings text is pasted into the component's JSON right after its type, so it must start
  // with a comma, as in `, "probeTimeout": 0.3`.
  void load(const std::string& settings = "") {
    h.loadJson(served::servicesScene(R"({"type": "TestConnect")" + settings + "}"));
    probe = h.find("LoadAdsApp")->get<TestConnect>();
    ASSERT_NE(probe, nullptr);
  }
  // A request counts once it reaches the server, before its answer is sent: a held-back answer
  // already gives 1.
  int probes() { return server->requestCount("/probe.html"); }

  TestConnect* probe = nullptr;
};

TEST_F(TestConnectTest, OnlineTheFlagIsSetAndTheCycleGoesOn) {
  load();
  EXPECT_EQ(probe->LinkProbe, server->url("/probe.html"));
  EXPECT_FALSE(probe->Connected);  // until the first probe completes
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }));
  EXPECT_EQ(probes(), 1);
  ASSERT_TRUE(stepUntil([&] { return probes() >= 3; }));
  EXPECT_TRUE(probe->Connected);
}

TEST_F(TestConnectTest, NextProbeStartsOneAndAHalfSecondsAfterTheLastCompleted) {
  load();
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }));
  // The pause is measured from this frame, the first in which the finished probe is visible. With
  // a pause of 1.5 and a completion at 2.0, nothing may start by 3.45, and the wait is over by
  // 3.55.
  double completed = h.world.time();
  EXPECT_TRUE(probe->tested());
  // The pause is game time: still waiting just before it ends.
  runUntilTime(completed + TestConnect::kProbePause - 0.05);
  EXPECT_TRUE(probe->tested());
  EXPECT_EQ(probes(), 1);
  runUntilTime(completed + TestConnect::kProbePause + 0.05);
  ASSERT_TRUE(stepUntil([&] { return probes() == 2; }));
}

TEST_F(TestConnectTest, OfflineTheFlagStaysFalseAndProbesRepeat) {
  int port = server->port();
  server->stop();
  load();
  // Each refused probe is followed by another after the pause.
  int started = 0;
  bool was = false;
  runUntilTime(0);
  while (h.world.time() < 6) {
    // A refused connection comes back from the network thread, not inside the frame that asked; it
    // is waited for outside game time, so the count below is the same on any machine.
    h.settleNetwork();
    h.step();
    if (probe->tested() && !was) ++started;
    was = probe->tested();
    EXPECT_FALSE(probe->Connected);
  }
  EXPECT_EQ(started, 4);  // at about 0, 1.5, 3 and 4.5 s: each a pause after the last refusal

  // Going online: the next probe after the server is back sets the flag.
  devsrv::DevServer again(root());
  ASSERT_TRUE(again.start(port)) << again.error();
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }));
  EXPECT_GE(again.requestCount("/probe.html"), 1);
  again.stop();
}

struct ProbeAnswer {
  const char* name;
  devsrv::Override answer;
  bool online;
};

class TestConnectAnswer : public TestConnectTest, public ::testing::WithParamInterface<ProbeAnswer> {};

TEST_P(TestConnectAnswer, OnlyTheStatusCounts) {
  server->setOverride("/probe.html", GetParam().answer);
  load();
  // The request count alone would be too early, as it rises before the answer arrives. Waiting for
  // tested() to drop as well means the second probe's cycle is over and Connected holds its
  // result.
  ASSERT_TRUE(stepUntil([&] { return probes() >= 2 && !probe->tested(); }));
  EXPECT_EQ(probe->Connected, GetParam().online);
  // The cycle goes on either way.
  ASSERT_TRUE(stepUntil([&] { return probes() >= 3; }));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TestConnectAnswer,
    ::testing::Values(ProbeAnswer{"NotFound", {.status = 404}, false},
                      ProbeAnswer{"ServerError", {.status = 503}, false},
                      ProbeAnswer{"EmptyBody", {.status = 200, .generatedBytes = 0}, true},
                      ProbeAnswer{"NoContent", {.status = 204}, true},
                      ProbeAnswer{"LargePage", {.generatedBytes = 3 << 20}, true},
                      // The status has come: whatever follows is not read.
                      ProbeAnswer{"CutPage", {.cutAfterBytes = 5}, true},
                      ProbeAnswer{"Redirected", {.status = 302, .location = "/ads/banner.svg"}, true},
                      ProbeAnswer{"RedirectedToMissing", {.status = 302, .location = "/missing.txt"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestConnectTest, AHugeProbePageIsNotDownloaded) {
  // 50 << 20 is 52,428,800 bytes; the limit below is a quarter of that, 13,107,200, so even one
  // full download would fail the test.
  constexpr long long kPage = 50ll << 20;
  server->setOverride("/probe.html", {.generatedBytes = kPage});
  load();
  ASSERT_TRUE(stepUntil([&] { return probes() >= 3; }));
  EXPECT_TRUE(probe->Connected);
  // Each probe stops at the first bytes; what the server got rid of is what the socket buffers took.
  EXPECT_LT(server->bytesSent("/probe.html"), kPage / 4) << server->bytesSent("/probe.html");
}

TEST_F(TestConnectTest, AtMostOneProbeInFlight) {
  // The answer is held longer than the one second run below, so a second probe would have time to
  // show up in the count.
  server->setOverride("/probe.html", {.delayMs = 1500});
  load();
  ASSERT_TRUE(stepUntil([&] { return probes() == 1; }));
  runFor(1);  // a second of game time while the answer is held back
  EXPECT_EQ(probes(), 1);
  EXPECT_TRUE(probe->tested());
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }));
  // The count is still 1 after the flag is set, so it was the delayed answer that set it and not a
  // later probe.
  EXPECT_EQ(probes(), 1);
}

TEST_F(TestConnectTest, AProbeThatNeverAnswersTimesOutAndTheCycleGoesOn) {
  // The delay is far beyond the 0.3 second timeout, so a second request can only come from giving
  // up on the first.
  server->setOverride("/probe.html", {.delayMs = 60'000});
  load(R"(, "probeTimeout": 0.3)");
  ASSERT_TRUE(stepUntil([&] { return probes() >= 2; }, 20));
  EXPECT_FALSE(probe->Connected);
  server->clearOverride("/probe.html");
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }, 20));
}

TEST_F(TestConnectTest, AuthoredProbePageOnTheServer) {
  // An empty file will do, since the status alone decides.
  served::writeFile(root() / "elsewhere/ping.txt", "");
  load(R"(, "LinkProbe": "elsewhere/ping.txt")");
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }));
  EXPECT_EQ(server->requestCount("/elsewhere/ping.txt"), 1);
  EXPECT_EQ(probes(), 0);
}

TEST_F(TestConnectTest, InternetConnectAsksReachability) {
  load();
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }));
  h.device.setReachable(true);
  EXPECT_TRUE(probe->InternetConnect());
  EXPECT_TRUE(probe->Connected);
  h.device.setReachable(false);
  EXPECT_FALSE(probe->InternetConnect());
  // No frame is stepped between the call and this check, so InternetConnect itself must clear the
  // flag.
  EXPECT_FALSE(probe->Connected);  // at once, before any probe fails
}

TEST_F(TestConnectTest, TheProbeSurvivesSceneChanges) {
  load();
  ASSERT_TRUE(stepUntil([&] { return probe->Connected; }));
  h.loadJson(R"({"objects": [{"name": "Other"}]})", "Home");
  // The same pointer must come back: the object is carried over, not built anew.
  EXPECT_EQ(h.find("LoadAdsApp")->get<TestConnect>(), probe);
  // Counted after the scene change, so only a probe that reaches the server from here on ends the
  // wait.
  int before = probes();
  ASSERT_TRUE(stepUntil([&] { return probes() > before; }));
}

}  // namespace
