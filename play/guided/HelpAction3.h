// An item brought to two targets in turn. While its collider is enabled it follows the pointer; at a
// target it shows in place there and jumps home to wait, its collider off until the scene enables it
// again. Both targets done: finish sound, firework, and both targets go 3 s later.
#pragma once
#include "platform/core/World.h"

class HelpAction3 : public eng::Component {
 public:
  /// Hint at the item's home; may be unset.
  eng::Ref<eng::GameObject> HelpBegin;
  /// Hints at the targets, shown while the pointer is on the item; may be unset.
  eng::Ref<eng::GameObject> HelpEnd1;
  eng::Ref<eng::GameObject> HelpEnd2;
  /// Each target's object has a sprite display that is enabled when the target is reached.
  eng::Ref<eng::Collider2D> Target1;
  eng::Ref<eng::Collider2D> Target2;
  bool FinishAction1 = false;
  bool FinishAction2 = false;
  /// Spawned where the template itself stands when both targets are done.
  eng::TemplatePtr firework;

  static constexpr float kGroupDelay = 3.0f;

  void onCreate() override;
  void onUpdate() override;
  void onOverlapEnter(eng::Collider2D& other) override;
  void onPointerUp() override;

  void FinishItem();
  /// Removes both targets; a timed call 3 s after both are done.
  void NextGroup();

  eng::Vec3 home() const { return positionDefaultToUse; }

 private:
  bool colliderOn() const;
  void setColliderOn(bool on);
  void reach(eng::Collider2D& target, eng::Ref<eng::GameObject>& hint, bool& done);
  void hideTargetHints();

  eng::Vec3 positionDefaultToUse;
};
