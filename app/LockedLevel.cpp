#include "app/LockedLevel.h"

#include "app/CheckActive.h"
#include "audio/SoundPreference.h"

namespace {
// Out, back past the middle, and home: three swings of one wiggle, as turns by a share of the angle
// (angles read back in [0, 360), so a turn "to" a small negative angle would spin the long way).
constexpr float kSwings[] = {1.0f, -1.7f, 0.7f};
constexpr int kSwingCount = 3;
}  // namespace

void LockedLevel::onCreate() {
  // CheckActive has run on the button already: parents are created before their children.
  CheckActive* check = button ? button->get<CheckActive>() : nullptr;
  if (check && check->isActive()) gameObject().setActive(false);
}

void LockedLevel::onPointerDown() {
  if (world().find("Privacy") || world().timeScale() == 0) return;
  if (!button || swing != 0) return;  // a wiggle already under way plays out
  if (audioNotYet && soundIsOn(world()))
    if (auto* source = gameObject().get<eng::AudioSource>()) {
      source->clip = audioNotYet;
      source->play();
    }
  Swing();
}

void LockedLevel::Swing() {
  if (!button) return;
  if (swing == kSwingCount) {
    swing = 0;
    button->setLocalEuler({0, 0, 0});
    return;
  }
  eng::TweenSpec spec;
  spec.eulerBy = eng::Vec3{0, 0, wiggleAngle * kSwings[swing]};
  spec.duration = wiggleTime / kSwingCount;
  spec.onComplete = "Swing";
  ++swing;
  world().tween(this, button.get(), spec);
}

ENG_COMPONENT(LockedLevel) {
  b.field("button", &LockedLevel::button)
      .field("audioNotYet", &LockedLevel::audioNotYet)
      .field("wiggleAngle", &LockedLevel::wiggleAngle)
      .field("wiggleTime", &LockedLevel::wiggleTime)
      .method("Swing", &LockedLevel::Swing);
}
