// Plays its object's sound shortly after its scene starts, whatever the sound setting.
#pragma once
#include "platform/core/World.h"

class intro : public eng::Component {
 public:
  void onStart() override;
};
