// The press-animated buttons: shrink, grow back, then the message; TweenPress alone minds "Privacy".
#include "app/TweenPress.h"

#include <gtest/gtest.h>

#include "app/TweenPress2.h"
#include "support/Harness.h"

namespace {

constexpr float kTimeEff = 0.25f;  // 15 frames each half

// The receiver's TermOfUse hides it when the message arrives: a message the test can see.
std::string scene(const char* kind, bool callback, bool disableAnimator = false) {
  return std::string(R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Receiver", "components": [{"type": "TermOfUse"}]},
    {"name": "Privacy", "active": false},
    {"name": "Button", "scale": [1.3, 0.7, 1], "rotation": 40, "components": [
      {"type": "BoxCollider2D", "size": [2, 2]},
      {"type": "Animator", "clips": {"0": {"length": 1, "loop": true, "rotation": [[0, [0, 0, 0]],
                                                                      [1, [0, 0, 90]]]}}},
      {"type": ")") +
         kind + R"(", "EnableCallback": )" + (callback ? "true" : "false") +
         R"(, "OJCallback": "Receiver", "MessageCallback": "ClosePopup", "timeEff": 0.25, "DisableAnimator": )" +
         (disableAnimator ? "true" : "false") + "}]}]}";
}

template <class T>
struct TweenPressTest : ::testing::Test {
  static const char* kind() { return std::is_same_v<T, TweenPress> ? "TweenPress" : "TweenPress2"; }
  void load(bool callback = true, bool disableAnimator = true) {
    h.loadJson(scene(kind(), callback, disableAnimator));
    h.step();
    button = h.find("Button");
    press = button->get<T>();
  }
  bool messaged() { return !h.path("Receiver")->activeSelf(); }
  float scaleX() { return button->localScale().x; }
  test::Harness h;
  eng::GameObject* button = nullptr;
  T* press = nullptr;
};

using Kinds = ::testing::Types<TweenPress, TweenPress2>;
TYPED_TEST_SUITE(TweenPressTest, Kinds);

TYPED_TEST(TweenPressTest, ATapShrinksGrowsBackThenSendsTheMessageOnce) {
  this->load();
  this->h.tap({0.3f, 0.3f});  // released in frame 2 of the run
  EXPECT_TRUE(this->press->IsPress);
  // The animator was stopped and the object reset before it shrank.
  EXPECT_FALSE(this->button->template get<eng::Animator>()->enabled());
  EXPECT_FLOAT_EQ(this->button->localEuler().z, 0);
  EXPECT_FLOAT_EQ(this->button->localScale().y, this->scaleX());
  // Each half is 15 frames, counted from the frame in which the release pressed it.
  this->h.step(4);
  this->h.tap({0.3f, 0.3f});  // a second tap during the animation is ignored
  this->h.step(8);  // the shrink's last frame
  EXPECT_NEAR(this->scaleX(), 0.8f, 0.001f);
  this->h.step(15);
  EXPECT_FALSE(this->messaged());
  EXPECT_GT(this->scaleX(), 0.99f);
  this->h.step(1);
  EXPECT_TRUE(this->messaged());
  EXPECT_FALSE(this->press->IsPress);
  EXPECT_FLOAT_EQ(this->scaleX(), 1);
  // The ignored tap left no second press behind.
  EXPECT_FALSE(this->press->isInvoking("CallBack"));
  EXPECT_FALSE(this->press->isInvoking("PressUp"));
}

TYPED_TEST(TweenPressTest, WithoutCallbackItOnlyAnimates) {
  this->load(false);
  this->h.tap({0, 0});
  this->h.run(3 * kTimeEff);
  EXPECT_FALSE(this->messaged());
  EXPECT_FALSE(this->press->IsPress);
  EXPECT_FLOAT_EQ(this->scaleX(), 1);
}

TYPED_TEST(TweenPressTest, TapsWhileTheGameIsPausedAreIgnored) {
  this->load();
  this->h.world.setTimeScale(0);
  this->h.tap({0, 0});
  EXPECT_FALSE(this->press->IsPress);
  EXPECT_TRUE(this->button->template get<eng::Animator>()->enabled());
}

TYPED_TEST(TweenPressTest, PressByNameStartsThePressWithoutATap) {
  this->load();
  ASSERT_TRUE(this->button->sendMessage("Press"));
  this->h.run(2 * kTimeEff + 0.05f);
  EXPECT_TRUE(this->messaged());
}

TYPED_TEST(TweenPressTest, PrivacyActiveAtTheTap) {
  this->load();
  this->h.path("Privacy")->setActive(true);
  this->h.tap({0, 0});
  this->h.run(3 * kTimeEff);
  bool guarded = std::is_same_v<TypeParam, TweenPress>;
  EXPECT_EQ(this->messaged(), !guarded);
  EXPECT_EQ(this->button->template get<eng::Animator>()->enabled(), guarded);
}

TYPED_TEST(TweenPressTest, PrivacyOpenedMidPress) {
  this->load();
  this->h.tap({0, 0});
  this->h.run(kTimeEff / 2);
  this->h.path("Privacy")->setActive(true);
  this->h.run(2 * kTimeEff + 0.05f);
  bool guarded = std::is_same_v<TypeParam, TweenPress>;
  // Either way the button ends grown back and free; only the unguarded kind acts.
  EXPECT_EQ(this->messaged(), !guarded);
  EXPECT_FLOAT_EQ(this->scaleX(), 1);
  EXPECT_FALSE(this->press->IsPress);
  if (!guarded) return;
  // Once the popup is gone the next tap works as usual.
  this->h.path("Privacy")->setActive(false);
  this->h.tap({0, 0});
  this->h.run(2 * kTimeEff + 0.05f);
  EXPECT_TRUE(this->messaged());
}

}  // namespace
