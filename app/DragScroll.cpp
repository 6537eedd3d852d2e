/*
 * A press stores the pointer height and the scroll of that moment; each frame of the drag computes
 * the scroll from these two, and place() moves the thumb to match.
 */
#include "app/DragScroll.h"

#include <algorithm>

void DragScroll::onEnable() {
  dragging_ = false;
  if (content) content->scroll = 0;
  place();
}

// Dereferences content unchecked, so callers test it first.
float DragScroll::pointerY() const { return content->gameObject().worldToLocal(world().pointerWorld().xy()).y; }

void DragScroll::onPointerDown() {
  if (!isActiveAndEnabled() || !content) return;
  dragging_ = true;
  grabY_ = pointerY();
  grabScroll_ = content->scroll;
}

void DragScroll::onUpdate() {
  if (!content) return;
  if (dragging_ && !world().input().down) dragging_ = false;
  // The finger moving up lifts the text: what was below comes into view.
  if (dragging_) content->scroll = std::clamp(grabScroll_ + pointerY() - grabY_, 0.0f, content->maxScroll());
  place();
}

void DragScroll::place() {
  if (!thumb || !content) return;
  float most = content->maxScroll();
  thumb->setActive(most > 0);
  // Nothing to scroll, and the division below would be by zero.
  if (most <= 0) return;
  eng::Vec3 p = thumb->localPosition();
  float t = std::clamp(content->scroll / most, 0.0f, 1.0f);
  // With scroll 30 of 120, t is 0.25: from thumbTop 2 to thumbBottom -2 the thumb sits at 1.
  thumb->setLocalPosition({p.x, thumbTop + (thumbBottom - thumbTop) * t, p.z});
}

ENG_COMPONENT(DragScroll) {
  b.field("content", &DragScroll::content)
      .field("thumb", &DragScroll::thumb)
      .field("thumbTop", &DragScroll::thumbTop)
      .field("thumbBottom", &DragScroll::thumbBottom);
}
