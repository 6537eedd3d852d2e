/*
 * A press stores the object's offset from the pointer, and each update adds it back until the
 * press ends; the other parts log overlaps and spawn at presses.
 */
#include "demo/DemoParts.h"

#include "platform/core/Log.h"

namespace eng {

void DemoDrag::onPointerDown() {
  Vec3 p = gameObject().worldPosition();
  Vec3 at = world().pointerWorld();
  // Object at x 5 pressed at 4.5 gives 0.5, so a pointer at 6 puts it at 6.5, without a jump.
  grab_ = {p.x - at.x, p.y - at.y};
  dragging_ = true;
}

void DemoDrag::onPointerUp() { dragging_ = false; }

void DemoDrag::onUpdate() {
  if (!dragging_) return;
  // Ends the drag even when no onPointerUp arrived, before the position is touched.
  if (!world().input().down) {
    dragging_ = false;
    return;
  }
  Vec3 at = world().pointerWorld();
  Vec3 p = gameObject().worldPosition();
  gameObject().setWorldPosition({at.x + grab_.x, at.y + grab_.y, p.z});
}

void DemoOverlapLog::onOverlapEnter(Collider2D& other) {
  Log::line(gameObject().name() + ": overlap enter " + other.gameObject().name());
}

void DemoOverlapLog::onOverlapExit(Collider2D& other) {
  Log::line(gameObject().name() + ": overlap exit " + other.gameObject().name());
}

void DemoTapSparkle::onUpdate() {
  if (!sparkle || !world().input().pressed) return;
  Vec3 at = world().pointerWorld();
  world().spawn(sparkle, Vec3{at.x, at.y, 0});
}

ENG_COMPONENT(DemoDrag) {}
ENG_COMPONENT(DemoOverlapLog) {}
ENG_COMPONENT(DemoTapSparkle) { b.field("sparkle", &DemoTapSparkle::sparkle); }

}  // namespace eng
