// Which object gets the pointer's events: front-most enabled collider under the point, release to the
// pressed object, enter and exit for mouse and touch.
#include <gtest/gtest.h>

#include "input/InputProbe.h"
#include "support/Harness.h"

using namespace eng;
using test::InputProbe;

// Lets scene JSON name "InputProbe" as a component type. The scene in Overlap_test.cpp names it
// too and relies on this line.
ENG_COMPONENT(InputProbe) {}

namespace {

// Front and Back overlap around x 0..1; Far stands alone. Front is created first, so only its
// sorting order can put it on top.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Front", "position": [0.5, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 5}, {"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InputProbe"}]},
  {"name": "Back", "position": [0, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 1}, {"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InputProbe"}]},
  {"name": "Far", "position": [3.5, 0], "components": [
    {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "InputProbe"}]}
]})";

class PointerRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    h.loadJson(kScene);
    // One frame runs before any pointer input, so each test starts from a scene that is already
    // up.
    h.step();
  }
  // Dereferences without a check, so the object must still exist; after a removal use `total`.
  InputProbe& probe(const std::string& name) { return *h.path(name)->get<InputProbe>(); }
  // Sums one event over the three probes and skips objects that are gone, so it also works after
  // Far was destroyed.
  int total(const std::string& what) {
    int n = 0;
    for (const char* name : {"Front", "Back", "Far"})
      if (GameObject* o = h.path(name)) n += o->get<InputProbe>()->n(what);
    return n;
  }
  // Sets the kind of pointer for the frames that follow. Tests that do not call it act as a mouse,
  // which can enter without a press.
  void touch(bool on) { h.world.input().touch = on; }
  test::Harness h;
};

TEST_F(PointerRouting, PressAndReleaseOnOneObjectIsAClick) {
  // The point lies in both Front (x -0.5 to 1.5) and Back (x -1 to 1), so sorting order 5 against
  // 1 decides.
  h.tap({0.5f, 0});
  EXPECT_EQ(probe("Front").n("down"), 1);
  EXPECT_EQ(probe("Front").n("up"), 1);
  EXPECT_EQ(probe("Front").n("click"), 1);
  EXPECT_EQ(probe("Back").n("down") + probe("Far").n("down"), 0);
}

TEST_F(PointerRouting, ReleaseElsewhereGoesToThePressedObjectWithoutAClick) {
  h.press({0.5f, 0});
  h.step();
  // Now over Far, which must get neither the release nor a press of its own.
  h.moveTo({3.5f, 0});
  h.step();
  h.release();
  h.step();
  EXPECT_EQ(probe("Front").n("up"), 1);
  EXPECT_EQ(probe("Front").n("click"), 0);
  EXPECT_EQ(probe("Far").n("up"), 0);
  EXPECT_EQ(probe("Far").n("down"), 0);
}

TEST_F(PointerRouting, PressOutsideEveryColliderReachesNobodyEvenWhenReleasedOverOne) {
  // Clear of all three colliders: none reaches further left than x = -1 or higher than y = 1.
  h.press({-4, 2.5f});
  h.step();
  h.moveTo({0.5f, 0});
  h.step();
  h.release();
  h.step();
  EXPECT_EQ(total("down"), 0);
  EXPECT_EQ(total("up"), 0);
  EXPECT_EQ(total("click"), 0);
}

struct OrderCase {
  int front, back;
  const char* winner;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FrontMost : public PointerRouting, public ::testing::WithParamInterface<OrderCase> {};

// The orders set here replace those of the scene. With 3 against 3 Back wins because it is created
// after Front and drawn later; with -2 against -3 Front wins, so negative orders compare as plain
// numbers.
TEST_P(FrontMost, TheHighestSortingOrderTakesThePressTiesGoToTheLaterDrawn) {
  h.find("Front")->get<SpriteRenderer>()->sortingOrder = GetParam().front;
  h.find("Back")->get<SpriteRenderer>()->sortingOrder = GetParam().back;
  h.tap({0.5f, 0});
  EXPECT_EQ(probe(GetParam().winner).n("down"), 1);
  // Exactly one press in total: the loser must not get one as well.
  EXPECT_EQ(total("down"), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, FrontMost,
                         ::testing::Values(OrderCase{5, 1, "Front"}, OrderCase{1, 5, "Back"},
                                           OrderCase{-2, -3, "Front"}, OrderCase{3, 3, "Back"}));

TEST_F(PointerRouting, ADisabledColliderTakesNoPressAndLetsTheOneBehindHaveIt) {
  h.find("Front")->get<Collider2D>()->setEnabled(false);
  h.tap({0.5f, 0});
  EXPECT_EQ(probe("Front").n("down"), 0);
  EXPECT_EQ(probe("Back").n("down"), 1);

  // Nothing lies behind Far, so here the press simply finds no object.
  h.find("Far")->get<Collider2D>()->setEnabled(false);
  h.tap({3.5f, 0});
  EXPECT_EQ(probe("Far").n("down"), 0);
}

TEST_F(PointerRouting, ReleaseReachesThePressedObjectAfterItsColliderWentOff) {
  h.press({3.5f, 0});
  h.step();
  h.find("Far")->get<Collider2D>()->setEnabled(false);
  h.release();
  h.step();
  EXPECT_EQ(probe("Far").n("up"), 1);
  EXPECT_EQ(probe("Far").n("click"), 0);  // no longer over it: the pointer test sees no collider
  // The release clears the pressed object even when it makes no click.
  EXPECT_EQ(h.world.pressedObject(), nullptr);
}

TEST_F(PointerRouting, ADisabledComponentStillGetsPointerEvents) {
  // Only the probe is switched off; the collider stays on, and it is the collider that decides who
  // is hit.
  probe("Front").setEnabled(false);
  h.tap({0.5f, 0});
  EXPECT_EQ(probe("Front").n("down"), 1);
  EXPECT_EQ(probe("Front").n("up"), 1);
  EXPECT_EQ(probe("Front").n("click"), 1);
}

TEST_F(PointerRouting, AnInactiveObjectGetsNothing) {
  h.find("Front")->setActive(false);
  h.tap({1.2f, 0});  // inside Front only (Back spans x -1..1)
  EXPECT_EQ(probe("Front").n("down"), 0);
  EXPECT_EQ(total("down"), 0);
}

TEST_F(PointerRouting, PointerEventsArriveWhileTheTimeScaleIsZero) {
  // Scale zero stops the physics steps, and with them overlap events, but pointer events are
  // routed per frame.
  h.world.setTimeScale(0);
  h.tap({3.5f, 0});
  EXPECT_EQ(probe("Far").n("down"), 1);
  EXPECT_EQ(probe("Far").n("click"), 1);
}

TEST_F(PointerRouting, AnObjectRemovedDuringThePressGetsNoReleaseAndNothingBreaks) {
  h.press({3.5f, 0});
  h.step();
  EXPECT_EQ(probe("Far").n("down"), 1);
  h.world.destroy(h.find("Far"));
  // Lets the removal take effect before the release, so the pressed object is really gone by then.
  h.step();
  h.release();
  h.step();
  EXPECT_EQ(h.find("Far"), nullptr);
  // Far is no longer counted here, so this shows that its release is not passed on to Front or
  // Back.
  EXPECT_EQ(total("up"), 0);
  EXPECT_EQ(h.world.pressedObject(), nullptr);
}

TEST_F(PointerRouting, TheMouseEntersAndExitsAsItMovesWithoutAPress) {
  h.moveTo({3.5f, 0});
  h.step();
  EXPECT_EQ(probe("Far").events, (std::vector<std::string>{"enter"}));
  // Still inside Far (x 3 to 4, y -0.5 to 0.5), so moving within a collider must not enter again.
  h.moveTo({3.6f, 0.1f});
  h.step();
  EXPECT_EQ(probe("Far").n("enter"), 1);
  h.moveTo({-4, 2.5f});
  h.step();
  EXPECT_EQ(probe("Far").events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PointerRouting, AMouseThatMovesAndPressesInOneFrameEntersFirst) {
  // The pointer was not over Far before, so this one frame has to produce both events, with the
  // enter ahead of the press.
  h.press({3.5f, 0});
  h.step();
  EXPECT_EQ(probe("Far").events, (std::vector<std::string>{"enter", "down"}));
}

TEST_F(PointerRouting, ATouchEntersAtThePressAndExitsAtTheRelease) {
  touch(true);
  h.moveTo({3.5f, 0});  // a finger is not there before it touches
  h.step();
  EXPECT_EQ(probe("Far").n("enter"), 0);

  h.press({3.5f, 0});
  h.step();
  EXPECT_EQ(probe("Far").events, (std::vector<std::string>{"enter", "down"}));
  h.moveTo({-4, 2.5f});  // dragging off does not exit
  h.step();
  EXPECT_EQ(probe("Far").n("exit"), 0);
  h.release();
  h.step();
  EXPECT_EQ(probe("Far").events, (std::vector<std::string>{"enter", "down", "up", "exit"}));
  // The finger was lifted away from Far, so Far gets its release and exit but no click.
  EXPECT_EQ(total("click"), 0);
}

TEST_F(PointerRouting, ATouchTapOnOneObjectEntersClicksAndExits) {
  touch(true);
  h.tap({0.5f, 0});
  // The order matters: the click follows the release, and the exit comes last, once the finger is
  // gone.
  EXPECT_EQ(probe("Front").events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
  EXPECT_EQ(probe("Back").events.size(), 0u);
}

}  // namespace
