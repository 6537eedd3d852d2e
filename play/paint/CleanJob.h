// A part of a draggable tool that fades one dirt object while touching it; once the dirt is faded
// enough it goes, the tool goes home, and after a moment the current group leaves for the next.
#pragma once
#include "platform/core/World.h"

class CleanJob : public eng::Component {
 public:
  /// The tool; it carries a DropItem.
  eng::Ref<eng::GameObject> parent;
  /// The dirt's collider; its object's sprite display is faded.
  eng::Ref<eng::Collider2D> Target;
  /// Spawned where the template stands when the dirt is gone.
  eng::TemplatePtr eff;
  /// The group that leaves; it carries a TweenManager.
  eng::Ref<eng::GameObject> CurrentGR;
  eng::Ref<eng::GameObject> NextGr;

  /// Alpha taken off per physics step of contact, and the alpha at which the dirt is gone.
  static constexpr float kFadePerStep = 0.005f;
  static constexpr float kGoneAt = 0.3f;
  static constexpr float kFinishDelay = 1.1f;

  void onOverlapStay(eng::Collider2D& other) override;
  /// The group change; a timed call 1.1 s after the dirt is gone.
  void Finish();
};
