/*
 * Builds a table with three entries and a row of items, then checks how ControlScreen chooses the
 * item to look for. The first choice is made during the first frame, and FindItem makes each later
 * one. A choice turns on the item's collider, shows the table entry at the item's index in
 * ItemsDrop and moves the hand to the item. When no object tagged "Item" is left, the object named
 * by playObject is woken and the table is removed.
 */
#include "play/drag/ControlScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Harness.h"

using namespace eng;

namespace {

// The table's objects; `items` are the objects with their tags, `drop` the ItemsDrop list.
std::string scene(const std::string& items, const std::string& drop) {
  // Both arguments are pasted in as raw JSON. `items` stands between two commas, so it needs at
  // least one object, and `drop` must be a whole array.
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Table", "children": [
      {"name": "E0", "active": false}, {"name": "E1", "active": false}, {"name": "E2", "active": false},
      {"name": "Hand", "active": false, "position": [4, 2]}]},
    {"name": "Control", "components": [{"type": "ControlScreen", "ItemsDrop": )" +
         drop + R"(, "ItemsInTable": ["Table/E0", "Table/E1", "Table/E2"], "Help": "Table/Hand",
      "playObject": "After", "TableSelect": "Table"}]},
    )" + items + R"(,
    {"name": "After", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
  ]})";
}

// The collider starts disabled, so a live item in a test is one that ControlScreen turned on.
std::string item(const char* name, const char* tag, float x) {
  return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
         std::to_string(x) + R"(, -1], "components": [{"type": "BoxCollider2D", "enabled": false}]})";
}

struct ControlScreenTest : ::testing::Test {
  bool live(const char* n) { return h.path(n)->get<Collider2D>()->enabled(); }
  bool shown(const char* n) { return h.path(n)->activeSelf(); }
  test::Harness h;
};

TEST_F(ControlScreenTest, WithoutItemsTheChainGoesOnAndTheTableGoesBeforeTheFirstFrame) {
  // A is listed but not tagged "Item", and the tag is what makes an item a candidate.
  h.loadJson(scene(item("A", "Untagged", -3), R"(["A"])"));
  EXPECT_FALSE(live("After"));
  h.step();
  EXPECT_TRUE(live("After"));
  EXPECT_EQ(h.find("Table"), nullptr);
  EXPECT_FALSE(live("A"));
}

TEST_F(ControlScreenTest, AnUnlistedItemStandsInForTheFirstEntry) {
  // Stray has the tag but no place in the list. The choice then falls back to index 0, so A goes
  // live although it is untagged, and Stray stays off.
  h.loadJson(scene(item("A", "Untagged", -3) + "," + item("B", "Untagged", -1) + "," + item("Stray", "Item", 2),
                   R"(["A", "B"])"));
  h.step();
  EXPECT_TRUE(live("A"));
  EXPECT_FALSE(live("B"));
  EXPECT_FALSE(live("Stray"));
  EXPECT_TRUE(shown("Table/E0"));
  EXPECT_FALSE(shown("Table/E1"));
  EXPECT_TRUE(shown("Table/Hand"));
  // The hand goes to the chosen item's x and 0.6 above it: -1 + 0.6 = -0.4.
  Vec3 hand = h.path("Table/Hand")->worldPosition();
  EXPECT_NEAR(hand.x, -3, 1e-5);
  EXPECT_NEAR(hand.y, -0.4f, 1e-5);
  EXPECT_FALSE(live("After"));
}

TEST_F(ControlScreenTest, AnItemListedTwiceUsesItsLastPlace) {
  // A stands at index 0 and index 2, and the later one wins, so E2 is shown and E0 stays hidden.
  h.loadJson(scene(item("A", "Item", -3) + "," + item("B", "Untagged", -1), R"(["A", "B", "A"])"));
  h.step();
  EXPECT_TRUE(live("A"));
  EXPECT_FALSE(shown("Table/E0"));
  EXPECT_TRUE(shown("Table/E2"));
}

TEST_F(ControlScreenTest, OnlyThePickedItemIsLiveAndEachPickShowsItsEntry) {
  h.loadJson(scene(item("A", "Item", -3) + "," + item("B", "Item", -1) + "," + item("C", "Item", 1),
                   R"(["A", "B", "C"])"));
  h.step();
  const char* names[] = {"A", "B", "C"};
  const char* entries[] = {"Table/E0", "Table/E1", "Table/E2"};
  // One bit for each item chosen: 1, 2 and 4 add up to 7 only if three rounds chose three
  // different items. The order is left open.
  int seen = 0;
  for (int round = 0; round < 3; ++round) {
    int picked = -1, liveCount = 0;
    for (int i = 0; i < 3; ++i)
      if (h.path(names[i])->tag() == "Item" && live(names[i])) picked = i, ++liveCount;
    // Stopping here also keeps a `picked` of -1 from being used as an index below.
    ASSERT_EQ(liveCount, 1) << "round " << round;
    EXPECT_TRUE(shown(entries[picked]));
    EXPECT_NEAR(h.path("Table/Hand")->worldPosition().x, h.path(names[picked])->worldPosition().x, 1e-5);
    seen |= 1 << picked;
    // Found: what TweenTarget does to it, then the next pick.
    h.path(names[picked])->setTag("Untagged");
    // The tag and collider are changed before FindItem runs, because it chooses among the objects
    // still tagged at that moment.
    h.path(names[picked])->get<Collider2D>()->setEnabled(false);
    h.find("Control")->get<ControlScreen>()->FindItem();
  }
  EXPECT_EQ(seen, 7);
  // Entries of found items stay; the table goes at the end of the frame.
  for (auto* e : entries) EXPECT_TRUE(shown(e));
  // The last FindItem wakes the next step inside the call, without waiting for another frame.
  EXPECT_TRUE(live("After"));
  h.step();
  EXPECT_EQ(h.find("Table"), nullptr);
}

}  // namespace
