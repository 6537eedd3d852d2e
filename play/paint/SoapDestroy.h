// A soap bubble (tag "Soap"): shrinks once per frame in which a bubble tool touched it, and bursts
// when small enough.
#pragma once
#include "platform/core/World.h"

class SoapDestroy : public eng::Component {
 public:
  /// Set by ClearBubble for every physics step of contact; cleared here after each shrink.
  bool IsDestroy = false;

  static constexpr float kShrinkPerFrame = 0.015f;
  static constexpr float kBurstAt = 0.6f;

  void onUpdate() override;
  /// Removes the bubble's own object.
  void KillParticles();
};
