/*
 * Tweens its own object to posNew, a local position, or back to posDf, the world position recorded
 * at creation. Both moves end in Kill, which removes the object only if `destroy` was set by the
 * latest move.
 */
#include "play/drag/TweenManager.h"

void TweenManager::onCreate() { posDf = gameObject().worldPosition(); }

void TweenManager::MoveToNewPosition(bool des) {
  destroy = des;
  eng::TweenSpec move;
  move.localPosition = posNew;
  move.duration = kMoveSeconds;
  move.onComplete = "Kill";
  world().tween(this, &gameObject(), move);
}

void TweenManager::MoveToPositionDefault(bool des) {
  destroy = des;
  eng::TweenSpec move;
  move.worldPosition = posDf;
  move.duration = kMoveSeconds;
  move.onComplete = "Kill";
  world().tween(this, &gameObject(), move);
}

// Jumps at once and starts no tween, so `destroy` keeps its value.
void TweenManager::SetPositionDefault() { gameObject().setWorldPosition(posDf); }

void TweenManager::Kill() {
  if (destroy) world().destroy(&gameObject());
}

ENG_COMPONENT(TweenManager) {
  b.field("posNew", &TweenManager::posNew)
      .method("MoveToNewPosition", &TweenManager::MoveToNewPosition)
      .method("MoveToPositionDefault", &TweenManager::MoveToPositionDefault)
      .method("SetPositionDefault", &TweenManager::SetPositionDefault)
      .method("Kill", &TweenManager::Kill);
}
