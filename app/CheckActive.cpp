/*
 * Decides at creation whether a level button is open, then passes a looping highlight from one
 * open button to the next through animation events. IsActive links the two parts: it is set once
 * in onCreate and read by the previous button and by LockedLevel.
 */
#include "app/CheckActive.h"

#include <string>

#include "platform/prefs/PrefStore.h"

void CheckActive::onCreate() {
  auto* prefs = world().service<eng::PrefStore>();
  // Level 1 needs no key, so it stays open even without a preference store.
  bool unlocked = level == 1 || (prefs && prefs->getInt("UnlockLevel" + std::to_string(level)) == 1);
  if (!unlocked) return;  // stays dimmed and untappable, as authored
  if (auto* sprite = gameObject().get<eng::SpriteRenderer>()) sprite->color = {1, 1, 1, 1};
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(true);
  IsActive = true;
}

void CheckActive::FinishAnimation() {
  if (auto* own = gameObject().get<eng::Animator>()) own->setInteger("state", 1);
  // An empty ani_BTNext, a next object without CheckActive and a locked next button all end the
  // chain.
  CheckActive* next = ani_BTNext ? ani_BTNext->gameObject().get<CheckActive>() : nullptr;
  if (next && next->IsActive) {
    ani_BTNext->setEnabled(true);
    ani_BTNext->setInteger("state", 0);
  } else if (ani_BT1) {
    // Past the last unlocked button the highlight starts again at the first.
    ani_BT1->setInteger("state", 0);
  }
}

ENG_COMPONENT(CheckActive) {
  b.field("level", &CheckActive::level)
      .field("ani_BT1", &CheckActive::ani_BT1)
      .field("ani_BTNext", &CheckActive::ani_BTNext)
      .method("FinishAnimation", &CheckActive::FinishAnimation);
}
