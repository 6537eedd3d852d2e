// A tap swaps the object for an effect object.
#pragma once
#include "platform/core/World.h"

class MoveAndDestroy : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Help;
  eng::Ref<eng::GameObject> eff;

  void onPointerDown() override;
};
