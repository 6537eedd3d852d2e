// Hints shown while the finger is held on the object.
#pragma once
#include <vector>

#include "platform/core/World.h"

class ShowHelps : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> Helps;

  void onPointerDown() override;
  /// Hides the hints even during a pause, so none is left showing when the game goes on.
  void onPointerUp() override;
  /// An object taken away or switched off mid-press gets no release: its hints go with it.
  void onDisable() override;
  void onDestroy() override;

 private:
  void showAll(bool on);
  bool showing_ = false;
};
