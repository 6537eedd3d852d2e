/*
 * Turns a contact flag into at most one shrink per unpaused frame and removes the object at the
 * size limit.
 */
#include "play/paint/SoapDestroy.h"

void SoapDestroy::onUpdate() {
  if (world().timeScale() == 0 || !IsDestroy) return;
  IsDestroy = false;
  eng::Vec3 s = gameObject().localScale();
  s = {s.x - kShrinkPerFrame, s.y - kShrinkPerFrame, 1};
  gameObject().setLocalScale(s);
  // From scale 1, 27 shrinks reach 0.595 and end it.
  if (s.x <= kBurstAt) KillParticles();
}

void SoapDestroy::KillParticles() { world().destroy(&gameObject()); }

ENG_COMPONENT(SoapDestroy) {
  b.field("IsDestroy", &SoapDestroy::IsDestroy).method("KillParticles", &SoapDestroy::KillParticles);
}
