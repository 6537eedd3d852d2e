// A one-shot drop: when the dragged item touches its target, the result is shown, the chain advances
// to a tap step and the item is removed.
#pragma once
#include "play/steps/ActiveToPlay.h"

class CheckDrop : public eng::Component {
 public:
  eng::Ref<eng::Collider2D> Target;
  eng::Ref<eng::GameObject> item;
  eng::Ref<ActiveToPlay> NextItem;

  void onOverlapEnter(eng::Collider2D& other) override;
};
