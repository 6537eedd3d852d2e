/*
 * Drives a draggable item through the frame loop and checks its pick-up, its drag, its release and
 * its way home. Pointer calls take effect at the next step, so each script or test feeds input and
 * then runs frames. The state table checks only where a sequence ends. The tests after it check
 * what changes along the way: sorting order, sprite, box size, hints and shadow, some of which
 * come back at the release and the rest when the item is home.
 */
#include "play/drag/DropItem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// Each switch removes one thing from the full scene, so a test names only what it does without.
struct ItemOptions {
  bool colliderOn = true;
  bool changeSprite = true;
  bool renderer = true;
};

std::string scene(const ItemOptions& o) {
  // The comma belongs to this piece, so the component list stays valid JSON when the renderer is
  // left out.
  std::string renderer =
      o.renderer ? R"({"type": "SpriteRenderer", "sprite": "art/sponge.svg", "sortingOrder": 5},)" : "";
  // The numbers are chosen to tell the looks apart: order 5 for the item and 4 for its child, 10
  // added while dragged, and a box that grows from 1 by 1 to 1.2 by 1.3. The null in OJChild makes
  // each load cover an empty slot in the list.
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "BG", "components": [{"type": "FakeSound"}]},
    {"name": "Item", "position": [-2, 0], "components": [)" +
         renderer + R"(
      {"type": "BoxCollider2D", "size": [1, 1], "enabled": )" +
         (o.colliderOn ? "true" : "false") + R"(},
      {"type": "Animator"},
      {"type": "DropItem", "typeAction": 0, "positionDefaultToUse": [-2, 0, 0], "Help1": "Help1", "Help2": "Help2",
       "SetStateAnimationWhenDrap": true, "StateAnimationWhenDrap": 3, "StateAniDefault": 1,
       "ChangeSpriteOnMouseDown": )" +
         (o.changeSprite ? "true" : "false") + R"(,
       "Sprite_Down": "art/sponge_pressed.svg", "BoxSize_Down": [1.2, 1.3], "layerDrap": 10,
       "OJChild": ["Item/Child", null], "Shadow": "Shadow"}],
     "children": [{"name": "Child", "components": [{"type": "SpriteRenderer", "sprite": "art/towel.svg", "sortingOrder": 4}]}]},
    {"name": "Help1"},
    {"name": "Help2", "active": false},
    {"name": "Shadow"}
  ]})";
}

// Pointer points go through the camera's pixels, so they come back within a rounding step.
::testing::AssertionResult near(Vec3 a, Vec3 b) {
  if (std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// The tests' own names for what an item can be doing; state() works them out from the components.
enum class State { Passive, Waiting, Dragging, Returning };

// Gives the state as text, so a failed table row prints two words instead of two numbers.
const char* name(State s) {
  switch (s) {
    case State::Passive:
      return "Passive";
    case State::Waiting:
      return "Waiting";
    case State::Dragging:
      return "Dragging";
    case State::Returning:
      return "Returning";
  }
  return "?";
}

struct DropItemTest : ::testing::Test {
  // Has to come first in a test, since the helpers below use the pointers it sets. Loading again
  // replaces them.
  void load(const ItemOptions& o = {}) {
    h.loadJson(scene(o));
    h.step();
    item = h.find("Item");
    drop = item->get<DropItem>();
  }
  // Moving with the collider on is a drag, and the collider on without moving means ready to be
  // picked up. With both off, a pending FinishBack tells an item on its way home from a passive
  // one. FinishBack may also be pending during a drag, so it is looked at last.
  State state() const {
    bool on = item->get<Collider2D>()->enabled();
    if (drop->isMoving()) return on ? State::Dragging : State::Passive;
    if (on) return State::Waiting;
    return drop->isInvoking("FinishBack") ? State::Returning : State::Passive;
  }
  int order() const { return item->get<Renderer>()->sortingOrder; }
  int childOrder() { return h.path("Item/Child")->get<Renderer>()->sortingOrder; }
  std::string spriteName() const { return item->get<SpriteRenderer>()->sprite->name; }
  Vec2 boxSize() const { return item->get<BoxCollider2D>()->size; }
  bool shown(const char* n) { return h.path(n)->activeSelf(); }
  // The default point is the centre of the item at home.
  void pickUp(Vec2 at = {-2, 0}) {
    h.press(at);
    h.step();
  }
  // The way home takes one second, and 1.2 leaves some margin. A failed ASSERT leaves only this
  // helper, so the calling test still goes on to its next line.
  void releaseAndWaitHome() {
    h.release();
    h.step();
    ASSERT_TRUE(h.runUntil([&] { return state() == State::Waiting; }, 1.2f));
  }
  test::Harness h;
  GameObject* item = nullptr;
  DropItem* drop = nullptr;
};

// ---- the state table, driven by pointer input through the frame loop ----

struct Act {
  // One step of a script. `kind` decides which of the other fields are read: `at` for Press and
  // Move, `frames` for Frames, `method` and `arg` for Call.
  enum Kind { Press, PressAtItem, Move, Release, Frames, Pause, Resume, Call } kind;
  Vec2 at{};
  int frames = 1;
  const char* method = "";
  Arg arg{};
};
Act press(Vec2 p = {-2, 0}) { return {Act::Press, p}; }
Act pressAtItem() { return {Act::PressAtItem}; }
Act move(Vec2 p) { return {Act::Move, p}; }
Act release() { return {Act::Release}; }
Act frames(int n = 1) { return {Act::Frames, {}, n}; }
Act pause() { return {Act::Pause}; }
Act resume() { return {Act::Resume}; }
Act call(const char* m) { return {Act::Call, {}, 0, m}; }
Act call(const char* m, bool flag) { return {Act::Call, {}, 0, m, flag}; }  // methods taking a flag

// A row of the state table. `name` becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. With `colliderOn` false the item starts out passive.
struct Script {
  const char* name;
  bool colliderOn;
  std::vector<Act> acts;
  State expected;
};

// DropItemTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct StateTableTest : DropItemTest, ::testing::WithParamInterface<Script> {};

TEST_P(StateTableTest, EndsInTheExpectedState) {
  const Script& s = GetParam();
  load({.colliderOn = s.colliderOn});
  // Only a Frames act advances the loop. A press and a release with no Frames between them
  // therefore reach the item in the same frame.
  for (const Act& a : s.acts) {
    switch (a.kind) {
      case Act::Press:
        h.press(a.at);
        break;
      case Act::PressAtItem:
        // The position is read when the act runs, because a gliding item's place is not known when
        // the table is written.
        h.press(item->worldPosition().xy());
        break;
      case Act::Move:
        h.moveTo(a.at);
        break;
      case Act::Release:
        h.release();
        break;
      case Act::Frames:
        h.step(a.frames);
        break;
      case Act::Pause:
        h.world.setTimeScale(0);
        break;
      case Act::Resume:
        h.world.setTimeScale(1);
        break;
      case Act::Call:
        ASSERT_TRUE(item->sendMessage(a.method, a.arg, true)) << a.method;
        break;
    }
  }
  EXPECT_STREQ(name(state()), name(s.expected));
}

// The frame counts are set against the one-second return: 20 frames end partway, 62 after the
// release frame get the item home, and 70 outlast a FinishBack still pending from an earlier
// release. The pause rows show that input during a pause is lost, not delayed: the press picks up
// nothing after the resume, and the missed release leaves the item dragged with the finger up.
INSTANTIATE_TEST_SUITE_P(
    Table, StateTableTest,
    ::testing::Values(
        Script{"PressInsidePicksUp", true, {press(), frames()}, State::Dragging},
        Script{"PressOutsideLeavesItWaiting", true, {press({1, 1}), frames()}, State::Waiting},
        Script{"PassiveCannotBePickedUp", false, {press(), frames()}, State::Passive},
        Script{"ReleaseSendsItHome",
               true,
               {press(), frames(), move({1, 1}), frames(), release(), frames()},
               State::Returning},
        Script{"HomeAgainAfterOneSecond", true, {press(), frames(), release(), frames(), frames(62)}, State::Waiting},
        Script{"PressDuringTheReturnIsIgnored",
               true,
               {press(), frames(), release(), frames(20), pressAtItem(), frames()},
               State::Returning},
        Script{"PressAndReleaseInOneFrame", true, {press(), release(), frames()}, State::Returning},
        Script{"PressWhilePausedPicksNothing", true, {pause(), press(), frames(), resume(), frames()}, State::Waiting},
        Script{"ReleaseWhilePausedIsNotSeen",
               true,
               {press(), frames(), pause(), release(), frames(), resume(), frames(3)},
               State::Dragging},
        Script{"StopMoveEndsTheDragWhereItIs",
               true,
               {press(), frames(), call("StopMove"), release(), frames()},
               State::Passive},
        Script{"SetPosDefaultTrueWakesAPassiveItem",
               false,
               {call("SetPosDefault", true), press(), frames()},
               State::Dragging},
        Script{"SetPosDefaultNotMoveFalseKeepsItPassive",
               false,
               {call("SetPosDefaultNotMove", false), press(), frames()},
               State::Passive},
        Script{"SetPosDefaultKeepsADragGoing",
               true,
               {press(), frames(), call("SetPosDefault", false), frames()},
               State::Dragging},
        Script{"PickedUpOnTheWayHomeStaysDragged",
               true,
               {press(), frames(), release(), frames(20), call("SetPosDefault", true), pressAtItem(), frames(),
                frames(70)},
               State::Dragging}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what the child sees ----

TEST_F(DropItemTest, DragLookWhileDraggedAndAllRestoredAtHome) {
  load();
  pickUp();
  EXPECT_FALSE(shown("Help1"));
  EXPECT_TRUE(shown("Help2"));
  EXPECT_FALSE(shown("Shadow"));
  // The pick-up plays one click on the BG object's sound component.
  EXPECT_EQ(test::clicksOn(h.find("BG")), 1);
  EXPECT_EQ(item->get<Animator>()->getInteger("state"), 3);
  // The drag adds layerDrap to each authored order: 5 + 10 = 15 for the item and 4 + 10 = 14 for
  // the child, so the child stays behind it.
  EXPECT_EQ(order(), 15);
  EXPECT_EQ(childOrder(), 14);
  EXPECT_EQ(spriteName(), "art/sponge_pressed.svg");
  EXPECT_EQ(boxSize(), (Vec2{1.2f, 1.3f}));

  h.moveTo({1.5f, 1});
  h.step();
  EXPECT_TRUE(near(item->worldPosition(), {1.5f, 1, 0}));

  h.release();
  h.step();
  EXPECT_EQ(spriteName(), "art/sponge.svg");  // the release comes back to the normal look at once
  EXPECT_EQ(boxSize(), (Vec2{1, 1}));
  EXPECT_TRUE(shown("Help2"));  // the rest waits for the item to be home
  EXPECT_EQ(order(), 15);

  // Waiting means the collider is on again, which happens when the item is home, so the rest of
  // the look can be checked from here.
  ASSERT_TRUE(h.runUntil([&] { return state() == State::Waiting; }, 1.2f));
  EXPECT_TRUE(near(item->localPosition(), {-2, 0, 0}));
  EXPECT_TRUE(shown("Help1"));
  EXPECT_FALSE(shown("Help2"));
  EXPECT_TRUE(shown("Shadow"));
  EXPECT_EQ(item->get<Animator>()->getInteger("state"), 1);
  EXPECT_EQ(order(), 5);
  EXPECT_EQ(childOrder(), 4);
}

TEST_F(DropItemTest, PressAndReleaseInOneFrameJumpsToTheFingerThenHeadsHome) {
  load();
  // This point is 0.3 right of and 0.4 above home, still inside the box. The item must first jump
  // there and then have started down, so y ends just under 0.4.
  h.press({-1.7f, 0.4f});
  h.release();
  h.step();
  EXPECT_EQ(state(), State::Returning);
  Vec3 p = item->worldPosition();  // one frame of the glide has gone by
  EXPECT_NEAR(p.x, -1.7f, 0.02f);
  EXPECT_NEAR(p.y, 0.4f, 0.02f);
  EXPECT_LT(p.y, 0.4f);
}

TEST_F(DropItemTest, TwoItemsUnderOnePressAreBothPickedUpAndFollow) {
  h.loadJson(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "A", "position": [0, 0], "components": [{"type": "BoxCollider2D"}, {"type": "DropItem"}]},
    {"name": "B", "position": [0.3, 0.2], "components": [{"type": "BoxCollider2D"}, {"type": "DropItem"}]}]})");
  h.step();
  // The press is off both centres, by (0.1, 0.1) from A and (-0.2, -0.1) from B. Both still end
  // exactly under the finger, so the grab offset is not kept.
  h.press({0.1f, 0.1f});
  h.step();
  h.moveTo({2, -1});
  h.step();
  for (const char* n : {"A", "B"}) {
    EXPECT_TRUE(h.find(n)->get<DropItem>()->isMoving()) << n;
    EXPECT_TRUE(near(h.find(n)->worldPosition(), {2, -1, 0})) << n;
  }
}

TEST_F(DropItemTest, PickedUpOnTheWayHomeTheReturnOnlyReenablesTheCollider) {
  load();
  pickUp();
  h.release();
  h.step(20);
  // The flag turns the collider back on in mid-glide, which makes the item pickable while the
  // return's FinishBack is still pending.
  drop->SetPosDefault(true);
  h.press(item->worldPosition().xy());
  h.step();
  ASSERT_EQ(state(), State::Dragging);
  // It stays under the finger: the glides home end with the pick-up.
  eng::Vec2 finger{-1.0f, 2.0f};
  h.moveTo(finger);
  h.step(5);
  EXPECT_NEAR(item->worldPosition().x, finger.x, 1e-3);
  EXPECT_NEAR(item->worldPosition().y, finger.y, 1e-3);
  // Once the pending FinishBack has run, the look of the drag must still be there. Restoring it
  // now would drop the item to order 5 and bring back its shadow under the finger.
  ASSERT_TRUE(h.runUntil([&] { return !drop->isInvoking("FinishBack"); }, 1.2f));
  EXPECT_EQ(state(), State::Dragging);
  EXPECT_FALSE(shown("Shadow"));
  EXPECT_FALSE(shown("Help1"));
  EXPECT_TRUE(shown("Help2"));
  EXPECT_EQ(order(), 15);
  EXPECT_EQ(childOrder(), 14);
}

TEST_F(DropItemTest, ChildrenComeBackToTheirAuthoredOrderWhateverRestoresThem) {
  load();
  // Taking 10 off without a pick-up before it would leave the child at 4 - 10 = -6.
  drop->SetPosDefault(false);  // never picked up: nothing to take back
  EXPECT_EQ(childOrder(), 4);
  // Repeated, because a raise and a lowering that did not match would drift a little further with
  // each cycle.
  for (int cycle = 0; cycle < 3; ++cycle) {
    pickUp();
    EXPECT_EQ(childOrder(), 14);
    releaseAndWaitHome();
    EXPECT_EQ(childOrder(), 4);
  }
  // The item is already home and lowered, so two more restores must not lower it again.
  drop->SetPosDefault(false);
  drop->SetPosDefaultNotMove(false);
  EXPECT_EQ(childOrder(), 4);
  EXPECT_EQ(order(), 5);
}

TEST_F(DropItemTest, WithoutRendererOnlyTheChildrenAreRaisedAndLowered) {
  load({.renderer = false});
  pickUp();
  // With no renderer, order() would read through null, so only the child's order is checked here.
  EXPECT_EQ(item->get<Renderer>(), nullptr);
  EXPECT_EQ(childOrder(), 14);
  releaseAndWaitHome();
  EXPECT_EQ(childOrder(), 4);
}

TEST_F(DropItemTest, WithoutSpriteChangeTheLookIsNeverTouched) {
  load({.changeSprite = false});
  item->get<SpriteRenderer>()->sprite = nullptr;  // would come back as the captured sprite if restored
  pickUp();
  EXPECT_EQ(item->get<SpriteRenderer>()->sprite, nullptr);
  EXPECT_EQ(boxSize(), (Vec2{1, 1}));
  releaseAndWaitHome();
  // Together with the return above, this goes through each way home, and none of them may put a
  // sprite or box size back.
  drop->SetPosDefault(true);
  drop->SetPosDefaultNotMove(true);
  EXPECT_EQ(item->get<SpriteRenderer>()->sprite, nullptr);
  EXPECT_EQ(boxSize(), (Vec2{1, 1}));
}

TEST_F(DropItemTest, AfterADropThePressedLookStaysUntilTheItemIsSentHome) {
  load();
  pickUp();
  h.moveTo({2, 2});
  h.step();
  item->sendMessage("StopMove", {}, true);  // the activity saw its target
  EXPECT_FALSE(shown("Help2"));
  // The drag is over, so neither this move nor the release reaches the item: it stays at (2, 2)
  // and keeps its pressed look.
  h.moveTo({0, -2});
  h.release();
  h.step();
  EXPECT_TRUE(near(item->worldPosition(), {2, 2, 0}));
  EXPECT_EQ(spriteName(), "art/sponge_pressed.svg");
  EXPECT_EQ(order(), 15);
  EXPECT_FALSE(shown("Shadow"));

  // This puts the item home inside the call, with no glide and no frame, so the position is
  // compared exactly. The false leaves the collider off, which is why the item ends passive.
  ASSERT_TRUE(item->sendMessage("SetPosDefaultNotMove", false, true));
  EXPECT_EQ(item->localPosition(), (Vec3{-2, 0, 0}));
  EXPECT_EQ(spriteName(), "art/sponge.svg");
  EXPECT_EQ(boxSize(), (Vec2{1, 1}));
  EXPECT_EQ(order(), 5);
  EXPECT_EQ(childOrder(), 4);
  EXPECT_TRUE(shown("Shadow"));
  EXPECT_FALSE(shown("Help1"));  // the hints are not restored
  EXPECT_EQ(state(), State::Passive);
}

TEST_F(DropItemTest, SetPosDefaultGlidesHomeOverOneSecond) {
  load();
  pickUp();
  h.moveTo({2, 2});
  h.step();
  drop->StopMove();
  item->sendMessage("SetPosDefault", false, true);
  h.run(0.5f);
  // Halfway through the second the item must still be clearly short of -2, which rules out a jump
  // home.
  EXPECT_GT(item->localPosition().x, -1.9f);
  // 0.5 + 0.55 = 1.05 seconds, just past the end of the glide.
  h.run(0.55f);
  EXPECT_TRUE(near(item->localPosition(), {-2, 0, 0}));
  EXPECT_EQ(state(), State::Passive);
}

TEST_F(DropItemTest, RemoveHelpRemovesBothHints) {
  load();
  item->sendMessage("RemoveHelp", {}, true);
  h.step();
  // A null here means the hint is gone and not just hidden, since path also finds inactive
  // objects.
  EXPECT_EQ(h.path("Help1"), nullptr);
  EXPECT_EQ(h.path("Help2"), nullptr);
  pickUp();  // a drag without hints still works
  EXPECT_EQ(state(), State::Dragging);
}

}  // namespace
