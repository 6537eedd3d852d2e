// The success display at the end of a scene's chain.
#pragma once
#include "platform/core/World.h"

class Control1 : public eng::Component {
 public:
  eng::Ref<eng::GameObject> effFinish;
  eng::Ref<eng::Animator> ani;

  void SuccessScreen();
};
