#include "play/steps/ShowHelps.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

// The list has an empty entry, which is skipped.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Board", "components": [{"type": "BoxCollider2D"}, {"type": "ShowHelps", "Helps": ["H1", null, "H2"]}]},
  {"name": "H1", "active": false},
  {"name": "H2", "active": false}
]})";

struct ShowHelpsTest : ::testing::Test {
  void SetUp() override {
    h.loadJson(kScene);
    h.step();
  }
  int shown() { return h.path("H1")->activeSelf() + h.path("H2")->activeSelf(); }
  test::Harness h;
};

TEST_F(ShowHelpsTest, HintsShowWhileTheFingerIsHeld) {
  h.press({0, 0});
  h.step();
  EXPECT_EQ(shown(), 2);
  h.step(20);
  EXPECT_EQ(shown(), 2);
  h.release();
  h.step();
  EXPECT_EQ(shown(), 0);
}

TEST_F(ShowHelpsTest, AReleaseDuringAPauseStillHidesThem) {
  h.press({0, 0});
  h.step();
  h.world.setTimeScale(0);
  h.release();
  h.step();
  EXPECT_EQ(shown(), 0);
  // A press while paused shows nothing.
  h.press({0, 0});
  h.step();
  EXPECT_EQ(shown(), 0);
  h.release();
  h.step();
}

// The finger is still down when the object goes (a drag that ends the step, a tool that hides it):
// no release comes, and the hints must not stay up.
TEST_F(ShowHelpsTest, HintsGoWhenTheObjectGoesMidPress) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "removed" : "switched off");
    h.loadJson(kScene);
    h.step();
    h.press({0, 0});
    h.step();
    ASSERT_EQ(shown(), 2);
    if (destroy) h.world.destroy(h.path("Board"));
    else h.path("Board")->setActive(false);
    h.step();
    EXPECT_EQ(shown(), 0);
    h.release();
    h.step();
  }
}

}  // namespace
