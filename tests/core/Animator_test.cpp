#include <gtest/gtest.h>

#include "core/Probe.h"
#include "support/Harness.h"

using namespace eng;
using test::journal;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Door", "components": [
    {"type": "Probe", "label": "door"},
    {"type": "Animator", "enabled": false, "clips": {
      "1": {"length": 1.0, "position": [[0, [0, 0]], [1, [2, 0]]],
            "events": [{"time": 0.5, "method": "TakeInt", "arg": 5},
                       {"time": 1.0, "method": "Hit", "target": "Bell"}]},
      "2": {"length": 0.5, "loop": true, "events": [{"time": 0.0, "method": "Hit"}]}
    }}]},
  {"name": "Bell", "components": [{"type": "Probe", "label": "bell"}]}
]})";

struct AnimatorTest : ::testing::Test {
  void SetUp() override {
    journal().clear();
    h.loadJson(kScene);
    door = h.find("Door");
    anim = door->get<Animator>();
    probe = door->get<test::Probe>();
    bell = h.find("Bell")->get<test::Probe>();
  }
  test::Harness h;
  GameObject* door = nullptr;
  Animator* anim = nullptr;
  test::Probe *probe = nullptr, *bell = nullptr;
};

TEST_F(AnimatorTest, DrivesItsObjectOnlyWhileEnabled) {
  anim->setInteger("state", 1);
  h.step(30, 0.02f);
  EXPECT_EQ(door->localPosition().x, 0);
  anim->setEnabled(true);
  h.step(1, 0.25f);  // the first update restarts the clip, then advances
  EXPECT_NEAR(door->localPosition().x, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, EventsFireAtTheirTimeOnTheirObjects) {
  anim->setEnabled(true);
  anim->setInteger("state", 1);
  h.step(1, 0.3f);
  EXPECT_EQ(probe->lastInt, 0);
  h.step(1, 0.3f);  // 0.6
  EXPECT_EQ(probe->lastInt, 5);
  EXPECT_EQ(bell->hits, 0);
  h.step(1, 0.3f);
  h.step(1, 0.3f);  // past the end: the event at 1.0 went to "Bell"
  EXPECT_EQ(bell->hits, 1);
  EXPECT_EQ(probe->hits, 0);
  EXPECT_NEAR(door->localPosition().x, 2, 1e-5);
  h.step(10, 0.3f);  // a clip played once does not fire again
  EXPECT_EQ(bell->hits, 1);
}

TEST_F(AnimatorTest, EveryWriteOfStateRestartsTheClip) {
  anim->setEnabled(true);
  anim->setInteger("state", 2);
  h.step(1, 0.1f);
  EXPECT_EQ(probe->hits, 1);  // time 0 fires at the start
  h.step(1, 0.1f);
  EXPECT_EQ(probe->hits, 1);
  anim->setInteger("state", 1);
  anim->setInteger("state", 2);  // same value as before the call: still a restart
  h.step(1, 0.1f);
  EXPECT_EQ(probe->hits, 2);
  h.step(1, 0.3f);
  EXPECT_EQ(probe->hits, 2);
  h.step(1, 0.15f);  // loops past 0.5: fires again at the wrap
  EXPECT_EQ(probe->hits, 3);
}

// Summed in single precision, 60 frames of 1/60 s fall short of 1.0 and the event slipped a frame
// behind a 1 s tween; 50 frames of 0.02 s likewise.
TEST_F(AnimatorTest, AnEventAtOneSecondFiresInTheFrameAOneSecondDelayEnds) {
  for (auto [dt, frames] : {std::pair{1 / 60.0f, 60}, std::pair{0.02f, 50}}) {
    SCOPED_TRACE(frames);
    anim->setEnabled(true);
    anim->setInteger("state", 1);
    int before = bell->hits;
    h.step(frames - 1, dt);
    EXPECT_EQ(bell->hits, before);
    h.step(1, dt);
    EXPECT_EQ(bell->hits, before + 1);
    EXPECT_TRUE(anim->clipFinished());
  }
  anim->setInteger("state", 2);  // a 0.5 s loop fires in its first frame, then in frames 30, 60, 90
  int before = probe->hits;
  h.step(89, 1 / 60.0f);
  EXPECT_EQ(probe->hits, before + 3);
  h.step(1, 1 / 60.0f);
  EXPECT_EQ(probe->hits, before + 4);
}

TEST_F(AnimatorTest, ReactivatingTheObjectRestartsTheCurrentClip) {
  anim->setEnabled(true);
  anim->setInteger("state", 1);
  h.step(2, 0.3f);
  EXPECT_NEAR(anim->clipTime(), 0.6f, 1e-5);
  door->setActive(false);
  door->setActive(true);
  h.step(1, 0.1f);
  EXPECT_NEAR(anim->clipTime(), 0.1f, 1e-5);
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZero) {
  anim->setEnabled(true);
  anim->setInteger("state", 1);
  h.step(1, 0.2f);
  h.world.setTimeScale(0);
  h.step(20, 0.2f);
  EXPECT_NEAR(anim->clipTime(), 0.2f, 1e-5);
}

}  // namespace
