// The device service: which links the game may open, and what a headless run does with them.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace {

// One row of the table: a link and the answer openLink must give for it.
struct LinkCase {
  const char* url;
  bool opens;
};

// The scheme decides first, and its case does not matter: HTTP opens like https and market. A bare
// "market" without the rest of a link is refused, and so is an allowed scheme whose link contains
// a space or a line break.
const LinkCase kLinks[] = {
    {"market://details?id=com.tobbelwick.farm", true},
    {"market://search?q=pub:Tobbelwick", true},
    {"https://example.org/privacy", true},
    {"HTTP://example.org/", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"tel:123", false},
    {"", false},
    {"market", false},
    {"https://example.org/a b", false},
    {"https://example.org/\nx", false},
    {"; rm -rf /", false},
};

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, OnlyTheGamesSchemesOpen) {
  // The log is static and outlives each test. It is cleared before the device acts, or a line left
  // by an earlier row could satisfy the checks below.
  eng::Log::setEcho(false);
  eng::Log::setCapture(true);
  eng::Log::clear();
  eng::GameDevice device(/*headless=*/true);
  EXPECT_EQ(device.openLink(GetParam().url), GetParam().opens);
  // Both outcomes are checked on the record and in the log, since a refused link must leave a log
  // line but no entry in openedLinks.
  if (GetParam().opens) {
    ASSERT_EQ(device.openedLinks().size(), 1u);
    EXPECT_TRUE(eng::Log::contains(std::string("Open link: ") + GetParam().url));
  } else {
    EXPECT_TRUE(device.openedLinks().empty());
    EXPECT_TRUE(eng::Log::contains(std::string("Refused to open link: ") + GetParam().url));
  }
}

INSTANTIATE_TEST_SUITE_P(Device, Links, ::testing::ValuesIn(kLinks));

class LinkGate : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::setEcho(false);
    eng::Log::setCapture(true);
    eng::Log::clear();
  }
  // Built before SetUp runs, so anything logged during construction is cleared before the test
  // body starts.
  eng::GameDevice device{/*headless=*/true};
};

TEST_F(LinkGate, OffALinkOpensAtTheCall) {
  // The gate is off until setLinkGate turns it on, so this one call both records the link and
  // hands it on, leaving nothing to take.
  EXPECT_TRUE(device.openLink("market://details?id=com.example.one"));
  EXPECT_EQ(device.handedOnLinks(), (std::vector<std::string>{"market://details?id=com.example.one"}));
  EXPECT_TRUE(eng::Log::contains("Link opened: market://details?id=com.example.one"));
  EXPECT_FALSE(device.takeGatedLink());
}

TEST_F(LinkGate, OnALinkIsRecordedAtTheCallAndWaitsForTheGate) {
  // With the gate on, the work is split: openLink records the request, and handedOnLinks fills
  // only when handOn is called.
  device.setLinkGate(true);
  EXPECT_TRUE(device.openLink("market://details?id=com.example.one"));
  // What the component asked for is on record at once; nothing has left the game.
  EXPECT_EQ(device.openedLinks(), (std::vector<std::string>{"market://details?id=com.example.one"}));
  EXPECT_TRUE(eng::Log::contains("Open link: market://details?id=com.example.one"));
  EXPECT_TRUE(device.handedOnLinks().empty());
  EXPECT_FALSE(eng::Log::contains("Link opened: market://details?id=com.example.one"));

  // One gate at a time: a second link of the same frame is recorded and dropped.
  EXPECT_TRUE(device.openLink("https://example.org/two"));
  EXPECT_EQ(device.openedLinks().size(), 2u);
  // Taking the link also empties the gate, so the next take finds nothing. The first link is the
  // one kept, although openLink returned true for both.
  EXPECT_EQ(device.takeGatedLink(), std::optional<std::string>("market://details?id=com.example.one"));
  EXPECT_FALSE(device.takeGatedLink());

  // A refused scheme never reaches the gate.
  EXPECT_FALSE(device.openLink("file:///etc/passwd"));
  EXPECT_FALSE(device.takeGatedLink());
  EXPECT_TRUE(device.handedOnLinks().empty());

  // handOn is given the link itself and checks the scheme again, so a refused one adds nothing to
  // handedOnLinks even when it skips openLink.
  EXPECT_TRUE(device.handOn("market://details?id=com.example.one"));
  EXPECT_FALSE(device.handOn("javascript:alert(1)"));
  EXPECT_EQ(device.handedOnLinks(), (std::vector<std::string>{"market://details?id=com.example.one"}));
}

TEST(Device, ReachabilityAndTheAuthoringFlagCanBeSetForTests) {
  eng::GameDevice device(true);
  device.setReachable(false);
  EXPECT_FALSE(device.networkReachable());
  device.setReachable(true);
  EXPECT_TRUE(device.networkReachable());
  EXPECT_FALSE(device.isEditor());
  device.setEditor(true);
  EXPECT_TRUE(device.isEditor());
  EXPECT_FALSE(device.quitRequested());
  // Quitting only raises a flag here; the process goes on and the test can read it.
  device.quit();
  EXPECT_TRUE(device.quitRequested());
}

// The watch against the kernel itself: in a network namespace of its own (a child process, as root)
// a pair of virtual interfaces is brought up and down, and each change reaches the flag through the
// kernel's notices. Skipped where namespaces or the ip tool cannot be had.
int watchInOwnNamespace() {
  if (unshare(CLONE_NEWNET) != 0) return 77;
  if (std::system("ip link add qm0 type veth peer name qm1 >/dev/null 2>&1") != 0) return 77;
  eng::NetworkWatch watch;
  const bool upAtStart = watch.reachable();  // the first look starts the watching
  if (!watch.watching()) return 77;
  if (upAtStart) return 2;  // loopback alone (and down) is no network
  // Up, the pair gets its link-local addresses; each notice is answered until the flag turns.
  auto until = [&](bool want) {
    for (int notices = 0; notices < 200 && watch.reachable() != want; ++notices)
      if (!watch.awaitAnswer(watch.answers(), std::chrono::seconds(10))) break;
    return watch.reachable() == want;
  };
  if (std::system("ip link set qm0 up && ip link set qm1 up") != 0) return 3;
  if (!until(true)) return 4;
  if (std::system("ip link set qm0 down") != 0) return 3;
  if (!until(false)) return 5;
  return 0;
}

TEST(NetworkWatch, HearsTheKernelWhenInterfacesComeAndGo) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) _exit(watchInOwnNamespace());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespace or veth pair here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: up at start, 3: ip failed, 4: never up, 5: never down";
}

}  // namespace
