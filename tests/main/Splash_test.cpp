// The authored splash, as a child sees it while the game starts.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Animator.h"
#include "support/Harness.h"

namespace {

std::map<std::string, eng::Vec3> animatedPositions(eng::World& world) {
  std::map<std::string, eng::Vec3> at;
  world.forEachObject([&](eng::GameObject& o) {
    if (auto* a = o.get<eng::Animator>(); a && a->enabled() && o.activeInScene())
      at[o.name()] = o.worldPosition();
  });
  return at;
}

// Five quiet seconds would look hung: something must move from the first frame, every frame.
TEST(Splash, SomethingMovesEveryFrameUntilHomeLoads) {
  test::Harness h;
  h.load("Splash");
  h.step();
  auto before = animatedPositions(h.world);
  ASSERT_GE(before.size(), 3u);
  for (int frame = 2; h.world.sceneName() == "Splash" && frame < 6 * 60; ++frame) {
    h.step();
    if (h.world.sceneName() != "Splash") break;
    auto now = animatedPositions(h.world);
    int moved = 0;
    for (auto& [name, p] : now)
      if (before.count(name) && (p.x != before[name].x || p.y != before[name].y)) ++moved;
    ASSERT_GT(moved, 0) << "frame " << frame;
    before = now;
  }
  EXPECT_EQ(h.world.sceneName(), "Home");
}

}  // namespace
