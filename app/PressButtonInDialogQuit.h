// A button of the quit dialog: acts on the press itself, also while the game is paused, with no click.
#pragma once
#include <string>

#include "platform/core/World.h"

class PressButtonInDialogQuit : public eng::Component {
 public:
  /// Method called on OJReceive.
  std::string mess;
  eng::Ref<eng::GameObject> OJReceive;

  void onPointerDown() override;
};
