/*
 * Calls ReadMethod's methods by message and checks when the groups, the mouth animation and the
 * button change in game time. Each delay is bracketed by two runs, one ending just before the
 * expected moment and one just after it.
 */
#include "play/steps/ReadMethod.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Reader", "components": [{"type": "AudioSource"},
    {"type": "ReadMethod", "Gr2": "G2", "Gr3": "G3", "Gr4": "G4", "TimeSound": 2.0,
     "audio_read": "sounds/praise2.wav", "mouth": "Mouth", "BtNext": "Go"}]},
  {"name": "Mouth", "components": [{"type": "Animator", "clips": {"0": {"length": 1}, "1": {"length": 0.2, "loop": true}}}]},
  {"name": "G2", "active": false}, {"name": "G3", "active": false}, {"name": "G4", "active": false},
  {"name": "Go", "active": false}
]})";

struct ReadMethodTest : ::testing::Test {
  void SetUp() {
    h.loadJson(kScene);
    h.step();
  }
  void call(const char* m) { ASSERT_TRUE(h.find("Reader")->sendMessage(m, {}, true)); }
  bool shown(const char* n) { return h.path(n)->activeSelf(); }
  int mouth() { return h.find("Mouth")->get<Animator>()->getInteger("state"); }
  test::Harness h;
};

TEST_F(ReadMethodTest, GroupsShowInStagesAndTheButtonComesAfterTheReading) {
  call("ShowGr2");
  EXPECT_TRUE(shown("G2"));
  call("ShowGr3");
  // 0.45 s is 27 frames and the next 0.1 s is 6 more, so G3 has to appear between 0.45 and 0.55 s
  // after the call.
  h.run(0.45f);
  EXPECT_FALSE(shown("G3"));
  h.run(0.1f);
  EXPECT_TRUE(shown("G3"));

  call("Read");
  EXPECT_EQ(mouth(), 1);
  EXPECT_EQ(h.playsOn("Reader"), std::vector<std::string>{"praise2"});
  h.run(1.95f);
  EXPECT_EQ(mouth(), 1);
  EXPECT_FALSE(shown("G4"));
  h.run(0.1f);
  EXPECT_EQ(mouth(), 0);
  EXPECT_TRUE(shown("G4"));
  EXPECT_FALSE(shown("Go"));
  h.run(1.0f);
  EXPECT_TRUE(shown("Go"));
}

TEST_F(ReadMethodTest, TwoReadsScheduleTwoEndsAndSoundOffStillMovesTheMouth) {
  // A value of 1 turns sound off: no clip is recorded, but the mouth and the timing go on as
  // before.
  h.prefs.setInt("IsSound", 1);
  call("Read");
  h.run(0.5f);
  call("Read");
  EXPECT_TRUE(h.playsOn("Reader").empty());
  EXPECT_EQ(mouth(), 1);
  // This reaches 2.05 s after the first read, past its end at 2.0 s but before the second read's
  // end at 2.5 s.
  h.run(1.55f);
  EXPECT_TRUE(shown("G4"));
  EXPECT_EQ(mouth(), 0);
  // Both results of the first end are undone by hand, so only a second end can bring them back.
  h.path("G4")->setActive(false);
  h.find("Mouth")->get<Animator>()->setInteger("state", 1);
  h.run(0.5f);  // the second read's end
  EXPECT_TRUE(shown("G4"));
  EXPECT_EQ(mouth(), 0);
}

}  // namespace
