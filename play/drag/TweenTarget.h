// An item of the item-finding table: when it touches its place it flies up above it spinning, settles
// into it at the place's scale, lights it, and after a pause goes with the place while the next item is
// picked.
#pragma once
#include "play/drag/ControlScreen.h"

class TweenTarget : public eng::Component {
 public:
  eng::Ref<eng::Collider2D> Target;
  eng::Ref<ControlScreen> myControl;
  eng::TemplatePtr prefab;
  eng::Ref<eng::GameObject> DoneImg;
  eng::TemplatePtr prefabDrop;

  static constexpr float kRiseSeconds = 0.7f;
  static constexpr float kSettleSeconds = 1.0f;
  /// How long the lit place and DoneImg stay before the next item.
  static constexpr float kDoneSeconds = 1.5f;
  /// The flight goes this far above the place first.
  static constexpr eng::Vec3 kRise{0, 2, 0};

  void onOverlapEnter(eng::Collider2D& other) override;

  void TweenInItem();
  void Finish();
  void Next();

 private:
  eng::Ref<eng::GameObject> gDrap;
};
