/*
 * Carries a found item through a chain of callbacks: contact starts the rise, its end calls
 * TweenInItem, the settling ends in Finish, and a timer leads to Next. ControlScreen picks from
 * whatever still carries the tag "Item", so the tag has to be gone before Next calls FindItem.
 */
#include "play/drag/TweenTarget.h"

#include "play/drag/DropItem.h"
#include "play/drag/ItemFind.h"

namespace {
void toScreen(eng::World& w, const char* method) {
  if (auto* screen = w.find("BGScreen")) screen->sendMessage(method);
}
}  // namespace

void TweenTarget::onOverlapEnter(eng::Collider2D& other) {
  if (!Target || &other != Target.get()) return;
  eng::GameObject& item = gameObject();
  toScreen(world(), "PlayAudioStar1");
  item.setTag("Untagged");  // no longer among the items still to find
  // The item's collider and the target's both go off, so the flight cannot set off the same
  // contact again.
  if (auto* collider = item.get<eng::Collider2D>()) collider->setEnabled(false);
  Target->setEnabled(false);
  if (auto* drop = item.get<DropItem>()) drop->StopMove();

  eng::GameObject& place = Target->gameObject();
  eng::TweenSpec rise;
  rise.worldPosition = place.worldPosition() + kRise;
  // A turned item spins and ends upright; an unturned one spins twice and ends at the place's angle.
  constexpr eng::Vec3 twoTurns{0, 0, 720};
  // The turn is relative to the current angle. An item at 30 degrees turns by 690 and ends at 720,
  // which is upright; an unturned one over a place at 15 turns by 735 and ends at 15.
  rise.eulerBy = item.localRotation().z != 0 ? twoTurns - item.localEuler() : twoTurns + place.localEuler();
  rise.duration = kRiseSeconds;
  rise.onComplete = "TweenInItem";
  world().tween(this, &item, rise);

  if (prefabDrop) {
    eng::GameObject* copy = world().spawn(prefabDrop, item.worldPosition());
    // As a child the copy flies along with the item; gDrap keeps hold of it until Finish removes
    // it.
    if (copy) copy->setParent(&item, true);
    gDrap = eng::Ref<eng::GameObject>(copy);
  }
}

void TweenTarget::TweenInItem() {
  if (!Target) return;
  eng::GameObject& place = Target->gameObject();
  eng::TweenSpec settle;
  settle.worldPosition = place.worldPosition();
  settle.localScale = place.localScale();
  settle.duration = kSettleSeconds;
  settle.onComplete = "Finish";
  world().tween(this, &gameObject(), settle);
}

void TweenTarget::Finish() {
  toScreen(world(), "PlayAudioFinishAction");
  world().destroy(gDrap.get());
  if (DoneImg) DoneImg->setActive(true);
  if (Target) {
    if (auto* find = Target->gameObject().get<ItemFind>()) find->Finish();
    if (prefab) world().spawn(prefab, Target->gameObject().worldPosition());
  }
  // The place has to outlive this pause, since it is what stays lit; Next removes it.
  invoke("Next", kDoneSeconds);
}

void TweenTarget::Next() {
  if (DoneImg) DoneImg->setActive(false);
  if (Target) world().destroy(&Target->gameObject());
  if (myControl) myControl->FindItem();
  world().destroy(&gameObject());
}

ENG_COMPONENT(TweenTarget) {
  b.field("Target", &TweenTarget::Target)
      .field("myControl", &TweenTarget::myControl)
      .field("prefab", &TweenTarget::prefab)
      .field("DoneImg", &TweenTarget::DoneImg)
      .field("prefabDrop", &TweenTarget::prefabDrop)
      .method("TweenInItem", &TweenTarget::TweenInItem)
      .method("Finish", &TweenTarget::Finish)
      .method("Next", &TweenTarget::Next);
}
