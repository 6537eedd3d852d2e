// The change animation: spawned where its template stands, the variant changing at its midpoint.
#include "play/guided/CreatAnimation.h"

#include <gtest/gtest.h>

#include "app/SceneFiles.h"
#include "play/guided/ItemManager.h"
#include "support/Harness.h"

namespace {

// Both variants come from one texture and differ in their rect, so a change shows as ItemManager's
// index going from 0 to 1. With timeAni 1 the midpoint lies at 0.5 s and the end at 1 s; the run
// lengths in the test fall on either side of these.
const char* kScene = R"({"objects": [
  {"name": "Hat", "components": [{"type": "SpriteRenderer"}, {"type": "ItemManager", "imgs": [
    {"texture": "art/bubble.svg", "rect": [0, 0, 10, 10]}, {"texture": "art/bubble.svg", "rect": [10, 0, 10, 10]}]}]},
  {"name": "Doll"},
  {"name": "Changer", "components": [{"type": "CreatAnimation", "animation": "templates/Swirl.json", "timeAni": 1,
    "item": "Hat", "InvisibleOJ": true, "OJNeedInvisible": "Doll"}]}
]})";

struct CreatAnimationTest : ::testing::Test {
  void SetUp() override {
    // The template is written before the scene that names it is loaded.
    files.write("templates/Swirl.json",
                R"({"template": {"name": "Swirl", "position": [2, -1], "rotation": 30}})");
    h.loadJson(kScene);
    h.step();
    changer = h.find("Changer")->get<CreatAnimation>();
    hat = h.find("Hat")->get<ItemManager>();
  }
  std::vector<eng::GameObject*> swirls() {
    std::vector<eng::GameObject*> r;
    h.world.forEachObject([&](eng::GameObject& o) {
      if (o.name() == "Swirl") r.push_back(&o);
    });
    return r;
  }
  test::Harness h;
  // Built from h, so it must stay declared after it: members are initialised in declaration order.
  test::SceneFiles files{h};
  CreatAnimation* changer = nullptr;
  ItemManager* hat = nullptr;
};

TEST_F(CreatAnimationTest, TheVariantChangesHalfWayAndTheHiddenObjectReturnsAtTheEnd) {
  ASSERT_TRUE(h.find("Changer")->sendMessage("CreatAni"));
  auto spawned = swirls();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_FLOAT_EQ(spawned[0]->worldPosition().x, 2);
  EXPECT_FLOAT_EQ(spawned[0]->localEuler().z, 30);
  EXPECT_FALSE(h.path("Doll")->activeSelf());
  // 0.45 s is just short of the midpoint; the next 0.1 s passes it (0.55 s), and 0.5 s more passes
  // the end (1.05 s).
  h.run(0.45f);
  EXPECT_EQ(hat->index, 0);
  changer->CreatAni();  // within the first half: ignored
  EXPECT_EQ(swirls().size(), 1u);
  h.run(0.1f);
  EXPECT_EQ(hat->index, 1);
  EXPECT_FALSE(h.path("Doll")->activeSelf());
  h.run(0.5f);
  EXPECT_TRUE(h.path("Doll")->activeSelf());
  changer->CreatAni();  // the change is done: a new one starts
  EXPECT_EQ(swirls().size(), 2u);
  // 0.55 s into the second change its midpoint has passed, and with two variants the index wraps
  // from 1 back to 0.
  h.run(0.55f);
  EXPECT_EQ(hat->index, 0);
}

}  // namespace
