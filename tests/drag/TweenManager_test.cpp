/*
 * Checks a group's one-second moves between the place where it was created and posNew, and the
 * flag that decides whether the group is removed on arrival. Moves are started by message or by
 * direct call, and time passes only through the Harness, so a test can look just before and just
 * after a move should end.
 */
#include "play/drag/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/Harness.h"

using namespace eng;

namespace {

// The group sits at world (1.5, 1) inside a moved parent; posNew is local: world (3, 0).
const char* kScene = R"({"objects": [
  {"name": "Stage", "position": [1, 1], "children": [
    {"name": "Group", "position": [0.5, 0], "components": [{"type": "TweenManager", "posNew": [2, -1]}]}]}
]})";

::testing::AssertionResult at(GameObject* o, Vec3 world) {
  // Only x and y are compared, although the expected point has a z.
  Vec3 p = o->worldPosition();
  if (std::abs(p.x - world.x) < 1e-4f && std::abs(p.y - world.y) < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << ")";
}

struct MoveCase {
  const char* name;
  bool des;
};

class TweenManagerMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TweenManagerMove, ArrivesAfterOneSecondAndIsRemovedOnlyWhenAsked) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  ASSERT_TRUE(h.path("Stage/Group")->sendMessage("MoveToNewPosition", GetParam().des, true));
  // 0.9 seconds is just short of the one-second move; the 0.15 added below brings it to 1.05, just
  // past it.
  h.run(0.9f);
  ASSERT_NE(h.path("Stage/Group"), nullptr);  // not before it arrives
  EXPECT_FALSE(at(h.path("Stage/Group"), {3, 0, 0}));
  h.run(0.15f);
  // Looked up again instead of kept from before, because in the Remove case the object is gone and
  // the path gives null.
  GameObject* group = h.path("Stage/Group");
  if (GetParam().des) {
    EXPECT_EQ(group, nullptr);
  } else {
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(at(group, {3, 0, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(Flag, TweenManagerMove, ::testing::Values(MoveCase{"Keep", false}, MoveCase{"Remove", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenManager, MovesBackToWhereItStoodAtCreation) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  GameObject* group = h.path("Stage/Group");
  group->get<TweenManager>()->MoveToNewPosition(false);
  h.run(1.1f);
  ASSERT_TRUE(group->sendMessage("MoveToPositionDefault", false, true));
  h.run(1.1f);
  // The starting place in world terms: Stage (1, 1) plus the group's local (0.5, 0).
  EXPECT_TRUE(at(group, {1.5f, 1, 0}));

  group->get<TweenManager>()->MoveToNewPosition(false);
  h.run(1.1f);
  // No time runs between this message and the check, so the group must jump back at once instead
  // of gliding.
  ASSERT_TRUE(group->sendMessage("SetPositionDefault", {}, true));
  EXPECT_TRUE(at(group, {1.5f, 1, 0}));
}

TEST(TweenManager, TheFlagGivenLastDecidesAndPauseHoldsTheMove) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  auto* tm = h.path("Stage/Group")->get<TweenManager>();
  tm->MoveToNewPosition(true);
  // Half way through the first move, so the second call arrives while the removing move is still
  // under way.
  h.run(0.5f);
  tm->MoveToPositionDefault(false);  // both moves complete with the flag false: the group stays
  h.world.setTimeScale(0);
  // Three seconds would outlast both moves if the pause did not hold them.
  h.run(3);
  ASSERT_NE(h.path("Stage/Group"), nullptr);
  h.world.setTimeScale(1);
  h.run(1.1f);
  EXPECT_NE(h.path("Stage/Group"), nullptr);
}

}  // namespace
