/*
 * Resets an object's pose and tweens its scale for press effects.
 */
#include "app/PressAnimation.h"

namespace press {

void stopAnimator(eng::Component& c) {
  // Disabled first, so the animator cannot overwrite the pose set below.
  if (auto* anim = c.gameObject().get<eng::Animator>()) anim->setEnabled(false);
  c.gameObject().setLocalScale({1, 1, 1});
  c.gameObject().setLocalEuler({0, 0, 0});
}

void scaleTo(eng::Component& c, float s, float seconds) {
  eng::TweenSpec spec;
  spec.localScale = eng::Vec3{s, s, 1};
  spec.duration = seconds;
  c.world().tween(&c, &c.gameObject(), spec);
}

}  // namespace press
