// The runner's input scripts: reading the format, and playing it into the real frame loop.
#include "main/Script.h"

#include <gtest/gtest.h>

#include "input/InputProbe.h"
#include "support/FakeAds.h"
#include "support/Harness.h"

using namespace eng;
using game::Script;
using game::ScriptEvent;
using game::ScriptPlayer;
using test::InputProbe;

namespace {

TEST(ScriptFormat, ReadsEveryActionWithCommentsAndBlankLines) {
  std::vector<std::string> errors;
  Script s = Script::parse(R"(# a drag
at 1.5 press 0.5 -1.2
  at 2 move 1 1   # trailing comment

at 2.2 release
frame 30 press-screen 500 300
frame 31 move-screen 510 300
frame 32 release-screen 510 301
at 3 release 2 2
at 3 back
at 0 pointer touch
)",
                           "drag.script", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(s.events.size(), 9u);
  const auto& e0 = s.events[0];
  EXPECT_EQ(e0.action, ScriptEvent::Action::Press);
  EXPECT_FALSE(e0.byFrame);
  EXPECT_DOUBLE_EQ(e0.time, 1.5);
  EXPECT_TRUE(e0.hasPoint);
  EXPECT_FALSE(e0.screen);
  EXPECT_EQ(e0.point, (Vec2{0.5f, -1.2f}));
  EXPECT_EQ(e0.line, 2);
  EXPECT_FALSE(s.events[2].hasPoint);
  EXPECT_TRUE(s.events[3].byFrame);
  EXPECT_EQ(s.events[3].frame, 30u);
  EXPECT_TRUE(s.events[3].screen);
  EXPECT_EQ(s.events[5].action, ScriptEvent::Action::Release);
  EXPECT_TRUE(s.events[5].screen);
  EXPECT_TRUE(s.events[6].hasPoint);
  EXPECT_EQ(s.events[7].action, ScriptEvent::Action::Back);
  EXPECT_EQ(s.events[8].action, ScriptEvent::Action::Pointer);
  EXPECT_TRUE(s.events[8].touch);
}

// Block 0 holds the events above the first "after scene" line, and the scene at index i of
// afterScenes opens block i + 1. A block with no events still takes its number: nothing follows
// Play1, which is block 2, so the back after the second Home is in block 3.
TEST(ScriptFormat, AfterSceneStartsABlockAndIfInterstitialMarksAnEvent) {
  std::vector<std::string> errors;
  Script s = Script::parse(R"(at 1 press 0 0
after scene Home   # the menu
at 0.5 if interstitial press-screen 949 51
frame 2 release
after scene Play1
after scene Home
at 0 back
)",
                           "journey.script", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(s.afterScenes, (std::vector<std::string>{"Home", "Play1", "Home"}));
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].block, 0u);
  EXPECT_FALSE(s.events[0].ifInterstitial);
  EXPECT_EQ(s.events[1].block, 1u);
  EXPECT_TRUE(s.events[1].ifInterstitial);
  EXPECT_TRUE(s.events[1].screen);
  EXPECT_EQ(s.events[1].point, (Vec2{949, 51}));
  EXPECT_EQ(s.events[2].block, 1u);
  EXPECT_FALSE(s.events[2].ifInterstitial);
  EXPECT_EQ(s.events[3].block, 3u);
  EXPECT_EQ(s.events[3].action, ScriptEvent::Action::Back);
}

// The text goes in as the script's second line, and the message is what follows the "x.script:2: "
// prefix.
struct BadLine {
  const char* text;
  const char* message;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheFileAndLineAndKeepNothing) {
  std::vector<std::string> errors;
  // The valid first line would give one event, so an empty list shows that a single bad line
  // throws the whole script away.
  Script s = Script::parse(std::string("at 0 back\n") + GetParam().text + "\n", "x.script", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::string("x.script:2: ") + GetParam().message);
  EXPECT_TRUE(s.events.empty());
}

// Some pairs sit on the edge of a rule. 0 and 2.5 pass as numbers but not as frame numbers; nan is
// not below zero, so a check for negatives alone would let it through; "Play 1" fails because a
// scene name is a single word.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    ::testing::Values(BadLine{"press 1 1",
                              "a line starts with \"at SECONDS\", \"frame N\" or \"after scene NAME\", not \"press\""},
                      BadLine{"after Home", "expected \"after scene NAME\""},
                      BadLine{"after scene", "expected \"after scene NAME\""},
                      BadLine{"after scene Play 1", "expected \"after scene NAME\""},
                      BadLine{"at 1 if press 1 1", "expected \"if interstitial ACTION\""},
                      BadLine{"at 1 if interstitial", "expected \"if interstitial ACTION\""},
                      BadLine{"at 1 if interstitial jump", "unknown action \"jump\""},
                      BadLine{"at 1", "expected \"at SECONDS ACTION\""},
                      BadLine{"at soon press 1 1", "\"soon\" is not a time or frame number (a number, 0 or more)"},
                      BadLine{"at -1 back", "\"-1\" is not a time or frame number (a number, 0 or more)"},
                      BadLine{"at nan back", "\"nan\" is not a time or frame number (a number, 0 or more)"},
                      BadLine{"frame 0 back", "frame numbers are whole numbers from 1"},
                      BadLine{"frame 2.5 back", "frame numbers are whole numbers from 1"},
                      BadLine{"at 1 jump", "unknown action \"jump\""},
                      BadLine{"at 1 press 1", "\"press\" takes a point X Y"},
                      BadLine{"at 1 release 1", "\"release\" takes an optional point X Y"},
                      BadLine{"at 1 back 1 2", "\"back\" takes no point"},
                      BadLine{"at 1 move 1 up", "\"1 up\" is not a point of two numbers"},
                      BadLine{"at 1 pointer pen", "expected \"pointer touch\" or \"pointer mouse\""}));

TEST(ScriptFormat, AMissingFileIsAnError) {
  std::vector<std::string> errors;
  Script::load("/nonexistent/drag.script", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "/nonexistent/drag.script: cannot read the script");
}

// play() has to come before frame(), because the player is made from the script's text. In each
// frame the player puts its due events in the queue, the queue fills the world's input, and the
// world steps; in another order an event would reach the world too late for its frame.
class ScriptPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    h.loadJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Right", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InputProbe"}]}
    ]})");
  }
  void play(const std::string& text) {
    std::vector<std::string> errors;
    Script s = Script::parse(text, "t.script", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    player.emplace(std::move(s));
  }
  void frame() {
    player->beforeFrame(h.world, queue);
    queue.fill(h.world.input());
    h.step();
  }
  InputProbe& right() { return *h.find("Right")->get<InputProbe>(); }
  test::Harness h;
  eng::sdl::PointerQueue queue;
  std::optional<ScriptPlayer> player;
};

// A step is 1/60 s, so frame n begins at (n - 1) / 60 s: 30 / 60 = 0.5 puts the press in frame 31,
// and 36 / 60 = 0.6 puts the release in frame 37.
TEST_F(ScriptPlay, TimedEventsReachTheFrameThatBeginsAtTheirTime) {
  play("at 0.5 press 3 0\nat 0.6 release\n");
  for (int i = 0; i < 30; ++i) frame();  // frames 1..30 begin before 0.5 s
  EXPECT_EQ(right().n("down"), 0);
  frame();  // frame 31 begins at 0.5 s
  EXPECT_EQ(right().n("down"), 1);
  EXPECT_EQ(h.world.frameCount(), 31u);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(right().n("up"), 0);
  frame();  // frame 37 begins at 0.6 s
  EXPECT_EQ(right().n("click"), 1);
  EXPECT_TRUE(player->finished());
}

// Both events are due in frame 3, but the release comes out in frame 4. Sent together, they would
// leave no frame in which the pointer is down.
TEST_F(ScriptPlay, FrameEventsUseScreenPixelsAndAPressAndReleaseOfOneFrameTakeTwo) {
  Vec2 s = h.world.worldToScreen({3, 0, 0});
  play("frame 3 press-screen " + std::to_string(s.x) + " " + std::to_string(s.y) + "\nframe 3 release\n");
  frame();
  frame();
  EXPECT_EQ(right().n("down"), 0);
  frame();
  EXPECT_EQ(right().n("down"), 1);
  EXPECT_EQ(right().n("up"), 0);
  frame();
  EXPECT_EQ(right().n("click"), 1);
}

TEST_F(ScriptPlay, PointerTouchMakesAFinger) {
  play("at 0 pointer touch\nat 0 press 3 0\nframe 2 release\n");
  frame();
  EXPECT_TRUE(h.world.input().touch);
  frame();
  EXPECT_EQ(right().events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

/// A scene of that name with the probe at (3, 0), loaded between frames as a scene load is.
void open(test::Harness& h, const std::string& name) {
  // Loading builds a new probe, so its counts start again from zero with each opening.
  h.loadJson(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Right", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InputProbe"}]}
  ]})",
             name);
}

// Times and frames in a block count from the scene's first frame, here 101. The press at 0.5 s
// comes 30 frames later, in frame 131, and the release in the scene's frame 40 falls in frame 140.
TEST_F(ScriptPlay, AfterSceneWaitsForTheSceneAndCountsFromItsFirstFrame) {
  play(R"(after scene Level
at 0.5 press 3 0
frame 40 release
after scene Level
frame 1 press 3 0
frame 2 release
)");
  for (int i = 0; i < 100; ++i) frame();  // the test scene runs: the script waits
  EXPECT_TRUE(right().events.empty());
  EXPECT_FALSE(player->finished());

  open(h, "Level");  // its first frame is frame 101, beginning at 100/60 s
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(right().n("down"), 0);
  frame();  // 0.5 s into the scene
  EXPECT_EQ(right().n("down"), 1);
  EXPECT_EQ(h.world.frameCount(), 131u);
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_EQ(right().n("click"), 0);
  frame();  // the scene's frame 40
  EXPECT_EQ(right().n("click"), 1);

  // One opening starts one block: the second waits for the scene to open again.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(right().n("down"), 1);
  // The detour through another scene makes the next load of Level a new opening, whose frames 1
  // and 2 get the second block's press and release.
  open(h, "Other");
  frame();
  open(h, "Level");
  frame();
  EXPECT_EQ(right().n("down"), 1);
  frame();
  EXPECT_EQ(right().n("click"), 1);
  EXPECT_TRUE(player->finished());
}

// The scene opens at frame 2, so the press is due then and the release in frame 3. Both are held
// back by the move, due at 1 s in frame 61; the press goes out with it and the release one frame
// later.
TEST_F(ScriptPlay, ASceneThatOpenedWhileTheBlockAboveWasPlayingStartsTheNextAtItsOpening) {
  // The block above still had an event when the scene opened: the next block is not left waiting.
  play("at 1 move 0 0\nafter scene Level\nframe 1 press 3 0\nframe 2 release\n");
  frame();
  open(h, "Level");  // opens at frame 2
  for (int i = 0; i < 59; ++i) frame();
  EXPECT_EQ(right().n("down"), 0);
  frame();  // frame 61 begins at 1 s: the move, and the press due since the scene's first frame
  EXPECT_EQ(right().n("down"), 1);
  frame();
  EXPECT_EQ(right().n("click"), 1);
}

TEST_F(ScriptPlay, IfInterstitialSendsOnlyWhileOneIsOnScreen) {
  auto owned = std::make_unique<eng::ads::FakeAds>();
  // Taken before the move, because setAds() receives the pointer and the test still has to ask
  // about and close ads on the same object.
  eng::ads::FakeAds& ads = *owned;
  h.rt->setAds(std::move(owned));
  auto inter = ads.createInterstitial("unit");
  inter->load({});
  play(R"(frame 1 if interstitial press 3 0
frame 2 if interstitial release
frame 5 if interstitial press 3 0
frame 6 if interstitial release
frame 9 press 3 0
frame 10 release
)");
  // An event whose condition fails is dropped, not kept: the pair for frames 1 and 2 does not turn
  // up once the ad shows. Frames 3 to 6 then carry the second pair, and frames 7 to 10 the plain
  // one, with one click each.
  frame();
  frame();
  EXPECT_TRUE(right().events.empty()) << "no interstitial: both dropped";
  ASSERT_TRUE(inter->isLoaded());
  inter->show();
  ASSERT_TRUE(ads.interstitialShowing());
  for (int i = 0; i < 4; ++i) frame();
  // The probe is the scene's: the world got the events (the fake ad takes no pointer).
  EXPECT_EQ(right().n("click"), 1);
  ASSERT_TRUE(ads.closeInterstitial());
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(right().n("click"), 2) << "the plain events go out either way";
}

// The second frame is done by hand and stops before the step, so the flag is read just as it was
// filled.
TEST_F(ScriptPlay, BackReachesTheFrame) {
  play("frame 2 back\n");
  frame();
  player->beforeFrame(h.world, queue);
  queue.fill(h.world.input());
  EXPECT_TRUE(h.world.input().back);
}

}  // namespace
