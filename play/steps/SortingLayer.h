// On creation (for a spawned effect, its spawn): a drawing order and, optionally, a lifetime on game time.
#pragma once
#include "platform/core/World.h"

class SortingLayer : public eng::Component {
 public:
  bool IsSortLayer = false;
  bool IsDestroy = false;
  int layer = 0;
  float timeLife = 0;

  /// Runs whether or not the component is enabled.
  void onCreate() override;
  void Kill();
};
