// A level button of the home menu: unlocked from the preference store, and one link of the highlight
// that runs along the unlocked buttons.
#pragma once
#include "platform/core/World.h"

class CheckActive : public eng::Component {
 public:
  int level = 0;
  eng::Ref<eng::Animator> ani_BT1;
  eng::Ref<eng::Animator> ani_BTNext;

  void onCreate() override;
  /// End of this button's highlight (an animation event): hand the highlight on.
  void FinishAnimation();

  bool isActive() const { return IsActive; }

 private:
  bool IsActive = false;
};
