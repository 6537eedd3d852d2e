// Small parts of the engine's demo scene (assets/scenes/Demo.json): what engine parts alone cannot do.
#pragma once
#include "platform/core/World.h"

namespace eng {

/// Follows the pointer while it holds a press that began on this object's collider.
class DemoDrag : public Component {
 public:
  void onPointerDown() override;
  void onPointerUp() override;
  void onUpdate() override;
  bool dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
  Vec2 grab_;  // from the pointer to the object, kept through the drag
};

/// Writes this object's overlap enter and exit to the debug log.
class DemoOverlapLog : public Component {
 public:
  void onOverlapEnter(Collider2D& other) override;
  void onOverlapExit(Collider2D& other) override;
};

/// Spawns `sparkle` where the pointer goes down, also while the game time scale is 0.
class DemoTapSparkle : public Component {
 public:
  TemplatePtr sparkle;
  void onUpdate() override;
};

}  // namespace eng
