// A part of a bubble tool: marks the soap bubbles it touches (they shrink themselves) and starts the
// next step once the last bubble is gone. The tool is not sent home.
#pragma once
#include "platform/core/World.h"
#include "play/drag/DropItem.h"
#include "play/steps/ActiveToPlay.h"

class ClearBubble : public eng::Component {
 public:
  /// Only its world position is used: where the finish effect appears.
  eng::Ref<eng::GameObject> TransformEff;
  /// Finish effect; may be unset.
  eng::TemplatePtr eff;
  /// The tool; its hints are removed at the end.
  eng::Ref<DropItem> Parent;
  eng::Ref<ActiveToPlay> NextItem;
  /// Set by the first touch of a bubble; the completion test runs only while it is set.
  bool Check = false;

  void onOverlapStay(eng::Collider2D& other) override;
  void onOverlapExit(eng::Collider2D& other) override;
  void onUpdate() override;
};
