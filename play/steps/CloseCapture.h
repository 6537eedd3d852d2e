// Closes a group of objects and brings back its button; reached by name from the authored scene.
#pragma once
#include "platform/core/World.h"

class CloseCapture : public eng::Component {
 public:
  eng::Ref<eng::GameObject> gr;
  eng::Ref<eng::GameObject> gr_button;
  eng::Ref<eng::GameObject> Panel;

  void CloseCap();
};
