// The demo scene's parts, on the real frame loop: a dragged box, logged overlaps, tap sparkles.
#include "demo/DemoParts.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

class Demo : public ::testing::Test {
 protected:
  void SetUp() override {
    // One frame runs before the test body, so each test presses on a scene that has already been
    // through the loop.
    h.load("Demo");
    h.step();
  }
  Vec3 box() { return h.find("Box")->worldPosition(); }
  test::Harness h;
};

TEST_F(Demo, TheBoxFollowsADragThatStartsOnItAndKeepsWhereItWasGrabbed) {
  h.press({-2.3f, -1.3f});  // 0.2 right of and 0.1 above its centre
  h.step();
  // The finger lands with the offset it had at the grab, so the centre must reach 0.2 - 0.2 = 0
  // and 0.1 - 0.1 = 0. A box that snapped to the finger would end at x 0.2.
  h.moveTo({0.2f, 0.1f});
  h.step();
  EXPECT_NEAR(box().x, 0.0f, 1e-4);
  EXPECT_NEAR(box().y, 0.0f, 1e-4);
  h.release();
  h.step();
  h.moveTo({2, 2});
  h.step();
  EXPECT_NEAR(box().x, 0.0f, 1e-4);
}

TEST_F(Demo, ADragStartedElsewhereDoesNotMoveTheBox) {
  h.press({-4.5f, 0});
  h.step();
  h.moveTo({0, 0});
  h.step();
  EXPECT_NEAR(box().x, -2.5f, 1e-4);
}

TEST_F(Demo, TheTargetLogsEnterAndExitOfTheBox) {
  h.press({-2.5f, -1.4f});
  h.step();
  h.moveTo({1.5f, -1.4f});
  h.run(0.2f);
  EXPECT_EQ(h.logCount("Target: overlap enter Box"), 1);
  // Leaving must add one exit line and no second enter line.
  h.moveTo({-2.5f, 1.4f});
  h.run(0.2f);
  EXPECT_EQ(h.logCount("Target: overlap exit Box"), 1);
  EXPECT_EQ(h.logCount("Target: overlap enter Box"), 1);
}

TEST_F(Demo, ATapSpawnsASparkleThatEndsByItselfAlsoWhilePaused) {
  h.world.setTimeScale(0);
  h.tap({0, 0.5f});
  // This pointer must not be used after the run below, because the object is gone by then.
  GameObject* s = h.find("Sparkle");
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->worldPosition().y, 0.5f, 1e-4);
  EXPECT_FALSE(s->get<ParticleBurst>()->particles().empty());
  h.run(1);
  EXPECT_EQ(h.find("Sparkle"), nullptr);
}

}  // namespace
