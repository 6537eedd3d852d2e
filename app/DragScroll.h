// Scrolls a long text by dragging: a press inside this object's collider grabs the text, which then
// follows the finger up and down until it is let go, never past its top or its end.
#pragma once
#include "platform/core/Text.h"
#include "platform/core/World.h"

class DragScroll : public eng::Component {
 public:
  /// The text it scrolls.
  eng::Ref<eng::TextRenderer> content;
  /// Optional: shows how far the text is read, moved from local y `thumbTop` (the start) to
  /// `thumbBottom` (the end); hidden while the whole text fits its box.
  eng::Ref<eng::GameObject> thumb;
  float thumbTop = 0;
  float thumbBottom = 0;

  /// Shown again, the text starts at its top.
  void onEnable() override;
  void onPointerDown() override;
  void onUpdate() override;


 private:
  /// The pointer's height in the text's own units.
  float pointerY() const;
  void place();

  bool dragging_ = false;
  float grabY_ = 0;
  float grabScroll_ = 0;
};
