/*
 * Switches bubbles on and off as the tool touches and leaves them, and watches for the last one to
 * go. The overlap handlers only set IsDestroy on a bubble; the removal happens elsewhere. Check
 * keeps the per-frame test from completing before any contact.
 */
#include "play/paint/ClearBubble.h"

#include "play/paint/SoapDestroy.h"

namespace {
const char* const kSoap = "Soap";
}

void ClearBubble::onOverlapStay(eng::Collider2D& other) {
  eng::GameObject& o = other.gameObject();
  if (o.tag() != kSoap) return;
  Check = true;
  if (auto* bubble = o.get<SoapDestroy>()) bubble->IsDestroy = true;
}

void ClearBubble::onOverlapExit(eng::Collider2D& other) {
  eng::GameObject& o = other.gameObject();
  if (o.tag() != kSoap) return;
  // Contact has to last: a bubble the tool leaves is unmarked until it is touched again.
  if (auto* bubble = o.get<SoapDestroy>()) bubble->IsDestroy = false;
}

void ClearBubble::onUpdate() {
  // A bubble that burst this frame is still found until the frame ends, so completion comes the frame
  // after the last one.
  if (world().timeScale() == 0 || !Check || world().findWithTag(kSoap)) return;
  if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
  // With no bubble left the test would pass on every later frame, so this makes completion happen
  // once.
  Check = false;
  if (eff && TransformEff) world().spawn(eff, TransformEff->worldPosition());
  if (NextItem) NextItem->Active();
  if (Parent) Parent->RemoveHelp();
}

ENG_COMPONENT(ClearBubble) {
  b.field("TransformEff", &ClearBubble::TransformEff)
      .field("eff", &ClearBubble::eff)
      .field("Parent", &ClearBubble::Parent)
      .field("NextItem", &ClearBubble::NextItem)
      .field("Check", &ClearBubble::Check);
}
