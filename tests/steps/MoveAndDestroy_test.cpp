/*
 * Presses a box in a headless scene and checks that it gives way to its effect in the frame of the
 * press, then that a paused world ignores a whole tap. Both tests load the same scene and step
 * once before any input.
 */
#include "play/steps/MoveAndDestroy.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Box", "position": [-1, 0], "components": [
    {"type": "BoxCollider2D"}, {"type": "MoveAndDestroy", "Help": "Hint", "eff": "Burst"}]},
  {"name": "Hint"},
  {"name": "Burst", "active": false}
]})";

TEST(MoveAndDestroy, APressSwapsTheObjectForItsEffect) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  h.press({-1, 0});
  h.step();
  // On the press, not the release.
  EXPECT_TRUE(h.path("Burst")->activeSelf());
  EXPECT_FALSE(h.path("Box")->activeSelf());
  EXPECT_FALSE(h.path("Box")->get<Collider2D>()->enabled());
  EXPECT_EQ(h.find("Hint"), nullptr);
}

TEST(MoveAndDestroy, APressWhilePausedChangesNothing) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  // tap() still steps two frames at time scale 0, so the press and the release both reach the
  // paused world.
  h.world.setTimeScale(0);
  h.tap({-1, 0});
  EXPECT_FALSE(h.path("Burst")->activeSelf());
  EXPECT_TRUE(h.path("Box")->activeSelf());
  EXPECT_TRUE(h.path("Box")->get<Collider2D>()->enabled());
  EXPECT_NE(h.find("Hint"), nullptr);
}

}  // namespace
