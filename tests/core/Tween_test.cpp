/*
 * Checks tweens by stepping the world with chosen frame times and comparing the object's transform
 * with the value worked out by hand. A tween has an owner, which gets the onComplete message, and
 * a target, which is moved; the two may be different objects, and the owner may be null when there
 * is no callback.
 */
#include <gtest/gtest.h>

#include "core/Probe.h"
#include "support/Harness.h"

using namespace eng;

namespace {

TEST(Tween, EasesOutQuadraticallyToTheExactEndAndCallsBack) {
  test::Harness h;
  GameObject* o = h.world.createObject("Mover");
  auto* p = o->add<test::Probe>();
  TweenSpec s;
  s.worldPosition = Vec3{4, 0, 0};
  s.localScale = Vec3{2, 2, 1};
  s.duration = 1;
  s.onComplete = "Hit";
  h.world.tween(p, o, s);
  h.step(1, 0.25f);
  // easeOutQuad(0.25) is 1 - 0.75 * 0.75 = 0.4375, so x is 1.75 and the scale 1.4375.
  EXPECT_NEAR(o->worldPosition().x, 4 * easeOutQuad(0.25f), 1e-5);  // 1.75: ahead of linear
  EXPECT_NEAR(o->localScale().x, 1 + easeOutQuad(0.25f), 1e-5);
  h.step(2, 0.25f);
  EXPECT_EQ(p->hits, 0);
  // Goes to 1.05 s, past the end; the values must still land exactly on the target.
  h.step(1, 0.3f);
  EXPECT_EQ(o->worldPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(p->hits, 1);
  EXPECT_EQ(h.world.tweenCount(o), 0u);
}

TEST(Tween, StandsStillAtTimeScaleZero) {
  test::Harness h;
  GameObject* o = h.world.createObject("Mover");
  TweenSpec s;
  s.localPosition = Vec3{1, 0, 0};
  h.world.tween(nullptr, o, s);
  h.step(1, 0.1f);
  float x = o->localPosition().x;
  h.world.setTimeScale(0);
  h.step(30, 0.1f);
  EXPECT_FLOAT_EQ(o->localPosition().x, x);
}

TEST(Tween, EulerOffsetsBeyond360MakeFullTurns) {
  test::Harness h;
  GameObject* o = h.world.createObject("Spinner");
  TweenSpec s;
  s.eulerBy = Vec3{0, 0, 720};
  s.duration = 1;
  s.linear = true;
  h.world.tween(nullptr, o, s);
  h.step(1, 0.25f);
  EXPECT_NEAR(o->localEuler().z, 180, 1e-3);  // a quarter of two turns
  h.step(1, 0.125f);
  EXPECT_NEAR(o->localEuler().z, 270, 1e-3);
  // Runs to 1.125 s, so the tween ends at 720 degrees, which reads back as 0.
  h.step(3, 0.25f);
  EXPECT_NEAR(o->localEuler().z, 0, 1e-3);
}

TEST(Tween, ATweenOfARemovedObjectEndsWithoutItsCallback) {
  test::Harness h;
  GameObject* o = h.world.createObject("Gone");
  // The owner survives the target, so it could still receive "Hit"; its zero count shows that the
  // tween was dropped.
  auto* owner = h.world.createObject("Owner")->add<test::Probe>();
  TweenSpec s;
  s.localPosition = Vec3{1, 0, 0};
  s.onComplete = "Hit";
  h.world.tween(owner, o, s);
  h.world.destroy(o);
  h.step(120);
  EXPECT_EQ(owner->hits, 0);
}

}  // namespace
