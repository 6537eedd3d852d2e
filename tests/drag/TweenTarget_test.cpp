/*
 * Follows a found item from the drag to the end of its step: it touches its place, flies to a
 * point above it, settles into it, lights it for a while, and then both are removed and the next
 * object is enabled. The sounds recorded on BGScreen mark the stages, the first at the touch and
 * the second at the settling, so the tests wait for them and measure game time between them. The
 * remaining tests cover the pause and the angle at which the item ends.
 */
#include "play/drag/TweenTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "play/drag/DropItem.h"
#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// Both turns are degrees about z. The place is scaled by 1.5 and drawn dim and half transparent,
// so that the item taking its size and the place lighting up both show as changes.
std::string scene(float itemTurn, float placeTurn) {
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "BGScreen", "components": [{"type": "FakeSoundEffect"}]},
    {"name": "Table", "children": [{"name": "E0", "active": false}, {"name": "Hand", "active": false}]},
    {"name": "Control", "components": [{"type": "ControlScreen", "ItemsDrop": ["A"], "ItemsInTable": ["Table/E0"],
      "Help": "Table/Hand", "playObject": "After", "TableSelect": "Table"}]},
    {"name": "A", "tag": "Item", "position": [-3, -1], "rotation": [0, 0, )" +
         std::to_string(itemTurn) + R"(], "components": [
      {"type": "BoxCollider2D", "size": [0.6, 0.6], "enabled": false},
      {"type": "DropItem", "positionDefaultToUse": [-3, -1]},
      {"type": "TweenTarget", "Target": "Place", "myControl": "Control", "prefab": "drag_effect.json",
       "DoneImg": "Done", "prefabDrop": "steps_effect.json"}]},
    {"name": "Decoy", "position": [0, -1], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Place", "position": [2, 0.5], "scale": [1.5, 1.5, 1], "rotation": [0, 0, )" +
         std::to_string(placeTurn) + R"(], "components": [
      {"type": "SpriteRenderer", "sprite": "art/star.svg", "color": [0.2, 0.2, 0.3, 0.5]},
      {"type": "BoxCollider2D"}, {"type": "ItemFind"}]},
    {"name": "Done", "active": false},
    {"name": "After", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
  ]})";
}

::testing::AssertionResult at(GameObject* o, Vec2 p) {
  Vec3 w = o->worldPosition();
  if (std::abs(w.x - p.x) < 1e-4f && std::abs(w.y - p.y) < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << o->name() << " at (" << w.x << ", " << w.y << ")";
}

class TweenTargetTest : public ::testing::Test {
 protected:
  void start(float itemTurn, float placeTurn) {
    h.loadJson(scene(itemTurn, placeTurn));
    h.step();
    item = h.find("A");
    // The scene stores this collider disabled, so finding it enabled shows that the first frame
    // opened the item for dragging.
    ASSERT_TRUE(item->get<Collider2D>()->enabled());
    // The finger stays down when this returns; tests move it with dragTo and release it
    // themselves.
    h.press({-3, -1});
    h.step();
  }
  /// Drags onto `p` until the item reacts; returns the game time of that frame.
  double dragTo(Vec2 p) {
    h.moveTo(p);
    // Gives up after ten frames and returns the time anyway, so the caller has to check touched()
    // to know whether the item reacted.
    for (int i = 0; i < 10 && !touched(); ++i) h.step();
    return h.world.time();
  }
  // Stays true once the first sound is recorded, so it tells about the first touch only.
  bool touched() { return !test::callsOn(h.find("BGScreen")).empty(); }
  std::vector<std::string> calls() { return test::callsOn(h.find("BGScreen")); }
  float turn() { return item->localEuler().z; }

  test::Harness h;
  GameObject* item = nullptr;
};

TEST_F(TweenTargetTest, TheFoundItemFliesUpSettlesInItsPlaceLightsItAndGoes) {
  start(0, 0);
  // Another collider on the way does nothing.
  dragTo({0, -1});
  EXPECT_FALSE(touched());
  EXPECT_TRUE(item->get<DropItem>()->isMoving());

  // This time is the zero point for the flight times checked below.
  double touchedAt = dragTo({2, 0.5});
  ASSERT_EQ(calls(), (std::vector<std::string>{"PlayAudioStar1"}));
  EXPECT_EQ(item->tag(), "Untagged");
  EXPECT_FALSE(item->get<Collider2D>()->enabled());
  EXPECT_FALSE(h.find("Place")->get<Collider2D>()->enabled());
  EXPECT_FALSE(item->get<DropItem>()->isMoving());
  // The flight's effect rides with the item.
  GameObject* trail = h.find("StepEffect");
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->parent(), item);
  EXPECT_TRUE(at(trail, item->worldPosition().xy()));
  h.release();
  h.step();

  // The top of the flight is two units above the place: (2, 0.5) becomes (2, 2.5), reached 0.7
  // seconds after the touch.
  ASSERT_TRUE(h.runUntil([&] { return at(item, {2, 2.5f}); }, 1.0f));
  EXPECT_NEAR(h.world.time() - touchedAt, 0.7, 0.02);
  EXPECT_TRUE(at(trail, {2, 2.5f}));

  ASSERT_TRUE(h.runUntil([&] { return calls().size() == 2; }, 1.2f));
  EXPECT_EQ(calls().back(), "PlayAudioFinishAction");
  // 0.7 seconds up plus one second down into the place.
  EXPECT_NEAR(h.world.time() - touchedAt, 1.7, 0.02);
  EXPECT_TRUE(at(item, {2, 0.5f}));
  // The item has taken over the scale of its place.
  EXPECT_EQ(item->localScale(), (Vec3{1.5f, 1.5f, 1}));
  EXPECT_EQ(h.find("Place")->get<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(h.path("Done")->activeSelf());
  GameObject* burst = h.find("DragEffect");
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(at(burst, {2, 0.5f}));
  // The trail is looked for one frame after the settling, when its removal must have taken effect.
  h.step();
  EXPECT_EQ(h.find("StepEffect"), nullptr);

  // Lit for a second and a half, then item and place go and the chain goes on.
  double settledAt = h.world.time();
  // The Done picture going off marks the end of the lit time.
  ASSERT_TRUE(h.runUntil([&] { return !h.path("Done")->activeSelf(); }, 2.0f));
  EXPECT_NEAR(h.world.time() - settledAt, 1.5, 0.03);
  EXPECT_TRUE(h.find("After")->get<Collider2D>()->enabled());
  // One more frame before the lookups, so that the removals have been carried out.
  h.step();
  EXPECT_EQ(h.find("A"), nullptr);
  EXPECT_EQ(h.find("Place"), nullptr);
  EXPECT_EQ(h.find("Table"), nullptr);
  // Still two: the end of the step adds no sound of its own.
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(TweenTargetTest, StandsStillWhilePaused) {
  start(0, 0);
  dragTo({2, 0.5f});
  ASSERT_TRUE(touched());
  h.release();
  // Lets the flight get under way, so that the pause catches the item in motion.
  h.step(10);
  Vec3 where = item->worldPosition();
  h.world.setTimeScale(0);
  h.run(3);
  EXPECT_EQ(item->worldPosition(), where);
  EXPECT_EQ(calls().size(), 1u);
  h.world.setTimeScale(1);
  EXPECT_TRUE(h.runUntil([&] { return calls().size() == 2; }, 2.0f));
}

// Starting angles of the item and its place, and the angle at which the item must end, all in
// degrees.
struct Turn {
  float item, place, end;
};

// The base fixture takes no parameter, so the parameter interface is added here; the turn tests
// can then share start and dragTo.
class TweenTargetTurn : public TweenTargetTest, public ::testing::WithParamInterface<Turn> {};

// A turned item spins and ends upright; an unturned one ends at its place's angle.
TEST_P(TweenTargetTurn, EndsUprightOrAtThePlacesAngle) {
  const Turn& c = GetParam();
  start(c.item, c.place);
  dragTo({2, 0.5f});
  ASSERT_TRUE(touched());
  h.release();
  // Half way up it is turning.
  h.run(0.35f);
  // 0.35 is half of the 0.7 seconds up. The remainder folds the difference into -180 to 180, so
  // 359.9995 against 0 counts as -0.0005 and full turns drop out. The check holds for Turn{0, 0,
  // 0} too, so even an item that ends as it began must spin on the way.
  EXPECT_GT(std::abs(std::remainder(turn() - c.end, 360.0f)), 1.0f);
  ASSERT_TRUE(h.runUntil([&] { return calls().size() == 2; }, 2.0f));
  EXPECT_NEAR(std::remainder(turn() - c.end, 360.0f), 0, 1e-3) << "ends at " << turn();
}

// Turn{30, 45, 0} shows that a turned item ignores its place's angle, while Turn{0, 45, 45} shows
// an unturned one adopting it. 300 covers a start beyond half a turn.
INSTANTIATE_TEST_SUITE_P(Rotations, TweenTargetTurn,
                         ::testing::Values(Turn{30, 45, 0}, Turn{300, 0, 0}, Turn{0, 45, 45}, Turn{0, 0, 0}));

}  // namespace
