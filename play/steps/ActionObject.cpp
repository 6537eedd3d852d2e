/*
 * Runs one tap step in two halves: the press swaps the hint for the character, and the methods
 * called by name do the rest. FinishAniamtion starts a glide whose completion calls Next, which
 * activates the following step.
 */
#include "play/steps/ActionObject.h"

void ActionObject::onPointerDown() {
  if (world().timeScale() == 0) return;
  // Collider off first, so the press cannot repeat.
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(false);
  world().destroy(Help.get());
  if (Char) Char->setActive(true);
}

void ActionObject::RunAnimation() {
  if (auto* animator = gameObject().get<eng::Animator>()) {
    animator->setEnabled(true);
    animator->setInteger("state", 1);
  }
}

void ActionObject::FinishAniamtion() {
  if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
  if (prefab) world().spawn(prefab, gameObject().worldPosition());
  if (Char)
    if (auto* display = Char->get<eng::SpriteRenderer>()) display->sprite = img;
  world().destroy(objectToUse.get());
  // Without a character there is no glide, so nothing here goes on to Next and the chain does not
  // advance from this call.
  if (!Char) return;
  eng::TweenSpec glide;
  glide.worldPosition = kCharRest;
  glide.duration = kGlideSeconds;
  // Resolved by name, so it must match a method registered below.
  glide.onComplete = "Next";
  world().tween(this, Char.get(), glide);
}

void ActionObject::Next() {
  if (NextItem) NextItem->Active();
}

ENG_COMPONENT(ActionObject) {
  b.field("Char", &ActionObject::Char)
      .field("Help", &ActionObject::Help)
      .field("NextItem", &ActionObject::NextItem)
      .field("prefab", &ActionObject::prefab)
      .field("img", &ActionObject::img)
      .field("objectToUse", &ActionObject::objectToUse)
      .method("RunAnimation", &ActionObject::RunAnimation)
      .method("FinishAniamtion", &ActionObject::FinishAniamtion)
      .method("Next", &ActionObject::Next);
}
