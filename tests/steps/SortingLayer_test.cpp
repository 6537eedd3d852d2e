/*
 * Checks that one flag sets the drawing order and another removes the object after timeLife, each
 * without the other. The flag cases use an object written into the scene; the last test spawns a
 * template late in a run and pauses the world, to show from when and on which clock the lifetime
 * counts.
 */
#include "play/steps/SortingLayer.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

struct Flags {
  bool sort, destroy, enabled;
};

class SortingLayerFlags : public ::testing::TestWithParam<Flags> {};

// An authored object drawn at 5; the component asks for 30 and a life of 0.5 s.
TEST_P(SortingLayerFlags, OrderAndLifetimeFollowTheFlagsEnabledOrNot) {
  const Flags& f = GetParam();
  test::Harness h;
  h.loadJson(std::string(R"({"objects": [{"name": "Fx", "components": [
    {"type": "SpriteRenderer", "sprite": "art/star.svg", "sortingOrder": 5},
    {"type": "SortingLayer", "enabled": )") +
             (f.enabled ? "true" : "false") + R"(, "IsSortLayer": )" + (f.sort ? "true" : "false") +
             R"(, "IsDestroy": )" + (f.destroy ? "true" : "false") + R"(, "layer": 30, "timeLife": 0.5}]}]})");
  // No frame has been stepped yet, so the order must already be set when loading returns.
  EXPECT_EQ(h.find("Fx")->get<Renderer>()->sortingOrder, f.sort ? 30 : 5);
  h.run(0.45f);
  ASSERT_NE(h.find("Fx"), nullptr);
  h.run(0.1f);
  EXPECT_EQ(h.find("Fx") == nullptr, f.destroy);
}

// The first four cases pair both values of sort and destroy on an enabled component; the last sets
// both flags on a disabled one.
INSTANTIATE_TEST_SUITE_P(Cases, SortingLayerFlags,
                         ::testing::Values(Flags{false, false, true}, Flags{true, false, true},
                                           Flags{false, true, true}, Flags{true, true, true},
                                           Flags{true, true, false}));

TEST(SortingLayer, ASpawnedCopyCountsItsLifeFromTheSpawnOnGameTime) {
  test::Harness h;
  h.loadJson(R"({"objects": [{"name": "Anchor"}]})");
  h.run(2);  // long after the scene began
  std::string error;
  TemplatePtr burst = h.assets.templ("templates/StarBurst.json", error);
  ASSERT_TRUE(burst) << error;
  GameObject* copy = h.world.spawn(burst, Vec3{1, 1, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->get<Renderer>()->sortingOrder, 60);
  h.run(0.6f);
  h.world.setTimeScale(0);
  h.run(3);  // the lifetime stands still in a pause
  ASSERT_NE(h.find("StarBurst"), nullptr);
  h.world.setTimeScale(1);
  // 0.6 s before the pause and 0.55 s after it make 1.15 s of running time, when the copy must
  // still exist; 0.1 s later, at 1.25 s, it must be gone.
  h.run(0.55f);
  ASSERT_NE(h.find("StarBurst"), nullptr);
  h.run(0.1f);
  EXPECT_EQ(h.find("StarBurst"), nullptr);
}

}  // namespace
