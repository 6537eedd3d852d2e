// A tap turns the object into its finished picture and makes it draggable; it reacts to one tap only.
#pragma once
#include "platform/core/World.h"

class Pick : public eng::Component {
 public:
  eng::SpritePtr imgDone;

  /// A release over the object it was pressed on; a press that ends elsewhere does nothing.
  void onPointerUpAsButton() override;
};
