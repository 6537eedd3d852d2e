/*
 * Plays one change at a time, with Created as the lock. CreatAni hides the object if asked, spawns
 * the animation and starts the timers; Show then steps the variant on and releases the lock.
 */
#include "play/guided/CreatAnimation.h"

#include "play/guided/ItemManager.h"

void CreatAnimation::CreatAni() {
  if (Created) return;  // a change is already under way
  if (InvisibleOJ) {
    if (OJNeedInvisible) OJNeedInvisible->setActive(false);
    invoke("VisibleOJ", timeAni);
  }
  if (animation) world().spawn(animation);
  Created = true;
  // With timeAni 1 the variant changes at 0.5 s and the hidden object returns at 1 s.
  invoke("Show", timeAni * 0.5f);
}

void CreatAnimation::VisibleOJ() {
  if (OJNeedInvisible) OJNeedInvisible->setActive(true);
}

void CreatAnimation::Show() {
  if (item) item->AutoChange();
  Created = false;
}

ENG_COMPONENT(CreatAnimation) {
  b.field("animation", &CreatAnimation::animation)
      .field("timeAni", &CreatAnimation::timeAni)
      .field("item", &CreatAnimation::item)
      .field("InvisibleOJ", &CreatAnimation::InvisibleOJ)
      .field("OJNeedInvisible", &CreatAnimation::OJNeedInvisible)
      .method("CreatAni", &CreatAnimation::CreatAni)
      .method("VisibleOJ", &CreatAnimation::VisibleOJ)
      .method("Show", &CreatAnimation::Show);
}
