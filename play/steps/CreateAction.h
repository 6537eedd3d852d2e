// A press on this object activates a step; every further press activates it again.
#pragma once
#include "play/steps/ActiveToPlay.h"

class CreateAction : public eng::Component {
 public:
  eng::Ref<ActiveToPlay> Duachuot;

  void onPointerDown() override;
};
