// The lock over a level button that is not open yet. It shows while the button is locked and answers
// a tap with a small wiggle and a soft "not yet", so a locked button is never a dead spot for a child.
// Once the button is unlocked the lock goes away whole, so nothing of it stands in front of the
// button's own collider.
#pragma once
#include "platform/core/World.h"

class LockedLevel : public eng::Component {
 public:
  /// The level button (with its CheckActive) this lock sits on; the wiggle turns it.
  eng::Ref<eng::GameObject> button;
  eng::AudioClipPtr audioNotYet;
  /// Degrees of the wiggle each way, and its length in seconds.
  float wiggleAngle = 12;
  float wiggleTime = 0.45f;

  void onCreate() override;
  void onPointerDown() override;
  /// End of each swing of the wiggle (a tween's on-complete call).
  void Swing();

 private:
  int swing = 0;
};
