// Overlap enter, stay and exit per physics step (one per whole 0.02 s of game time).
#include <gtest/gtest.h>

#include "input/InputProbe.h"
#include "support/Harness.h"

using namespace eng;
using test::InputProbe;

namespace {

const char* kScene = R"({"objects": [
  {"name": "A", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "InputProbe"}]},
  {"name": "B", "position": [3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.5}, {"type": "InputProbe"}]}
]})";

constexpr float kStep = 0.02f;  // one frame of exactly one physics step

class Overlap : public ::testing::Test {
 protected:
  void SetUp() override {
    h.loadJson(kScene);
    h.step(1, kStep);
  }
  InputProbe& a() { return *h.find("A")->get<InputProbe>(); }
  InputProbe& b() { return *h.find("B")->get<InputProbe>(); }
  void touchA() { h.find("B")->setWorldPosition({0.6f, 0, 0}); }
  void leaveA() { h.find("B")->setWorldPosition({3, 0, 0}); }
  test::Harness h;
};

TEST_F(Overlap, EnterOnceStayEveryStepFromTheFirstExitOnTheFirstStepApart) {
  touchA();
  h.step(1, kStep);
  EXPECT_EQ(a().overlaps, (std::vector<std::string>{"overlapEnter B", "overlapStay B"}));
  EXPECT_EQ(b().overlaps, (std::vector<std::string>{"overlapEnter A", "overlapStay A"}));
  h.step(3, kStep);
  EXPECT_EQ(a().n("overlapEnter"), 1);
  EXPECT_EQ(a().n("overlapStay"), 4);
  leaveA();
  h.step(1, kStep);
  EXPECT_EQ(a().overlaps.back(), "overlapExit B");
  EXPECT_EQ(b().overlaps.back(), "overlapExit A");
  h.step(5, kStep);
  EXPECT_EQ(a().n("overlapExit"), 1);
  EXPECT_EQ(a().n("overlapStay"), 4);
}

TEST_F(Overlap, StaysCountPhysicsStepsNotFrames) {
  touchA();
  h.run(1.0f);  // 60 frames of 1/60 s hold 50 steps of 0.02 s
  EXPECT_EQ(a().n("overlapEnter"), 1);
  EXPECT_EQ(a().n("overlapStay"), 50);
}

TEST_F(Overlap, DisablingAColliderMidContactGivesExitAndEnablingItEntersAgain) {
  touchA();
  h.step(2, kStep);
  h.find("B")->get<Collider2D>()->setEnabled(false);
  h.step(1, kStep);
  EXPECT_EQ(a().n("overlapExit"), 1);
  EXPECT_EQ(b().n("overlapExit"), 1);
  h.step(3, kStep);
  EXPECT_EQ(a().n("overlapStay"), 2);
  h.find("B")->get<Collider2D>()->setEnabled(true);
  h.step(1, kStep);
  EXPECT_EQ(a().n("overlapEnter"), 2);
}

TEST_F(Overlap, ARemovedObjectsPairEndsSilently) {
  touchA();
  h.step(2, kStep);
  h.world.destroy(h.find("B"));
  h.step(3, kStep);
  EXPECT_EQ(h.find("B"), nullptr);
  EXPECT_EQ(a().n("overlapExit"), 0);
  EXPECT_EQ(a().n("overlapStay"), 2);
}

TEST_F(Overlap, TimeScaleZeroRunsNoStepsSoNoEventsUntilTimeRunsAgain) {
  h.world.setTimeScale(0);
  touchA();
  h.step(30, kStep);
  EXPECT_TRUE(a().overlaps.empty());
  EXPECT_TRUE(b().overlaps.empty());
  h.world.setTimeScale(1);
  h.step(1, kStep);
  EXPECT_EQ(a().overlaps, (std::vector<std::string>{"overlapEnter B", "overlapStay B"}));
}

TEST_F(Overlap, CollidersOnOneObjectDoNotOverlapEachOther) {
  h.find("A")->add<CircleCollider2D>();
  h.step(3, kStep);
  EXPECT_TRUE(a().overlaps.empty());
}

}  // namespace
