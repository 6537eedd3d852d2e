// Overlap enter, stay and exit per physics step (one per whole 0.02 s of game time).
#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <functional>

#include "input/InputProbe.h"
#include "support/Harness.h"

using namespace eng;
using test::InputProbe;

namespace {

// B stands under a holder so that a parent can be switched off too.
const char* kScene = R"({"objects": [
  {"name": "A", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "InputProbe"}]},
  {"name": "Holder", "children": [
    {"name": "B", "position": [3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.5}, {"type": "InputProbe"}]}
  ]}
]})";

constexpr float kStep = 0.02f;  // one frame of exactly one physics step

class Overlap : public ::testing::Test {
 protected:
  void SetUp() override {
    h.loadJson(kScene);
    h.step(1, kStep);
  }
  GameObject& objB() { return *h.path("Holder/B"); }
  InputProbe& a() { return *h.find("A")->get<InputProbe>(); }
  InputProbe& b() { return *objB().get<InputProbe>(); }
  void touchA() { objB().setWorldPosition({0.6f, 0, 0}); }
  void leaveA() { objB().setWorldPosition({3, 0, 0}); }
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

struct StepCase {
  float dt;
  int frames;
  int steps;
};

class StepCount : public Overlap, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepCount, StaysCountWholePhysicsStepsOfGameTime) {
  touchA();
  h.step(GetParam().frames, GetParam().dt);
  EXPECT_EQ(a().n("overlapEnter"), 1);
  EXPECT_EQ(a().n("overlapStay"), GetParam().steps);
}

// A second of 0.02 s or 1/60 s frames holds 50 steps, whatever the rounding of the frame lengths.
INSTANTIATE_TEST_SUITE_P(FrameLengths, StepCount,
                         ::testing::Values(StepCase{0.02f, 50, 50}, StepCase{1.0f / 60.0f, 60, 50},
                                           StepCase{1.0f / 60.0f, 180, 150}, StepCase{0.02f, 1500, 1500},
                                           StepCase{0.05f, 2, 5}, StepCase{0.01f, 3, 1}));

// The ways a collider stops taking part, and how it comes back (none for a removal).
struct GoneCase {
  const char* what;
  std::function<void(GameObject& b)> leave;
  std::function<void(GameObject& b)> comeBack;
};

class GoneAway : public Overlap, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneAway, ContactsDropOnBothSidesWithoutAnExitAndComingBackEntersAfresh) {
  touchA();
  h.step(2, kStep);
  ASSERT_EQ(a().n("overlapStay"), 2);
  // B's probe may go with B, so its events are read from a list that stays.
  std::vector<std::string> seenByB = b().overlaps;
  b().overlapsAlsoInto = &seenByB;
  GetParam().leave(objB());
  h.step(3, kStep);
  EXPECT_EQ(a().n("overlapExit"), 0);
  EXPECT_EQ(std::count(seenByB.begin(), seenByB.end(), "overlapExit A"), 0);
  EXPECT_EQ(a().n("overlapStay"), 2);
  EXPECT_EQ(std::count(seenByB.begin(), seenByB.end(), "overlapStay A"), 2);
  if (!GetParam().comeBack) return;
  GetParam().comeBack(objB());
  h.step(1, kStep);
  EXPECT_EQ(a().overlaps.back(), "overlapStay B");
  EXPECT_EQ(a().n("overlapEnter"), 2);
  EXPECT_EQ(b().n("overlapEnter"), 2);
  EXPECT_EQ(a().n("overlapExit"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GoneAway,
    ::testing::Values(
        GoneCase{"collider disabled", [](GameObject& b) { b.get<Collider2D>()->setEnabled(false); },
                 [](GameObject& b) { b.get<Collider2D>()->setEnabled(true); }},
        GoneCase{"object deactivated", [](GameObject& b) { b.setActive(false); },
                 [](GameObject& b) { b.setActive(true); }},
        GoneCase{"parent deactivated", [](GameObject& b) { b.parent()->setActive(false); },
                 [](GameObject& b) { b.parent()->setActive(true); }},
        GoneCase{"object removed while the other touches it", [](GameObject& b) { b.world().destroy(&b); }, {}},
        GoneCase{"collider removed", [](GameObject& b) { b.removeComponent(b.get<Collider2D>()); }, {}}),
    [](const auto& info) {
      std::string n;
      for (const char* c = info.param.what; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n;
    });

TEST_F(Overlap, OffAndOnAgainBetweenTwoStepsStillEntersAfresh) {
  touchA();
  h.step(1, kStep);
  objB().get<Collider2D>()->setEnabled(false);
  objB().get<Collider2D>()->setEnabled(true);
  h.step(1, kStep);
  EXPECT_EQ(a().overlaps, (std::vector<std::string>{"overlapEnter B", "overlapStay B", "overlapEnter B",
                                                    "overlapStay B"}));
  EXPECT_EQ(b().n("overlapExit"), 0);
}

TEST_F(Overlap, AnObjectRemovedInAStepTakesPartInNoLaterStepOfThatFrame) {
  a().removeOtherOnStay = true;
  // B's probe goes with B at the end of the frame, so its events are read from a list that stays.
  std::vector<std::string> seenByB;
  b().overlapsAlsoInto = &seenByB;
  touchA();
  h.step(1, 3 * kStep);  // three physics steps in one frame
  EXPECT_EQ(a().overlaps, (std::vector<std::string>{"overlapEnter B", "overlapStay B"}));
  // B's own stay of that first step came after A removed it: it gets none.
  EXPECT_EQ(seenByB, (std::vector<std::string>{"overlapEnter A"}));
  EXPECT_EQ(h.path("Holder/B"), nullptr);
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
