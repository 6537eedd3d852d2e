/*
 * Wears a touched spot down over many physics steps and removes it, while the per-frame test in
 * HintPath waits until nothing tagged as a spot is left. Check links the two: the overlap handler
 * sets it and the completion clears it. The timed NextGr then ends the task.
 */
#include "play/guided/HelperAction.h"

#include "platform/core/Log.h"
#include "play/guided/HintPath.h"

namespace {
constexpr const char* kSpotName = "helpObj";
}

void HelperAction::onOverlapStay(eng::Collider2D& other) {
  eng::GameObject& spot = other.gameObject();
  const int k = HintPath::spotNumber(spot.name(), kSpotName);
  if (!k || spot.pendingRemoval()) return;
  if (static_cast<size_t>(k) > Helps.size()) {
    // Authoring error: the spot is left as it is, and the task never finishes.
    if (!reported)
      eng::Log::line("HelperAction " + gameObject().path() + ": spot " + spot.name() + " has no entry in Helps (" +
                     std::to_string(Helps.size()) + " entries); the task cannot finish");
    reported = true;
    return;
  }
  eng::GameObject* hint = Helps[k - 1].get();
  if (hint) hint->setActive(false);
  Check = true;
  auto* display = spot.get<eng::SpriteRenderer>();
  if (!display) return;
  // A spot starting at alpha 1 is at about 0.31 after 23 steps of contact and 0.28 after 24, which
  // is at or below kGoneAt, so the 24th step removes it.
  display->color.a = display->color.a - kFadePerStep;
  if (display->color.a <= kGoneAt) {
    if (hint) world().destroy(hint);
    world().destroy(&spot);
  }
}

void HelperAction::onUpdate() { HintPath::finishWhenClear(*this, Check, kSpotName, Parent.get(), prefab); }

void HelperAction::NextGr() {
  if (NextItem) NextItem->Active();
  // The task's object has to last until here, because this delayed call was scheduled on the task
  // itself.
  world().destroy(&gameObject());
}

ENG_COMPONENT(HelperAction) {
  b.field("Parent", &HelperAction::Parent)
      .field("prefab", &HelperAction::prefab)
      .field("Helps", &HelperAction::Helps)
      .field("NextItem", &HelperAction::NextItem)
      .method("NextGr", &HelperAction::NextGr)
      .validate([](const HelperAction& t, std::vector<std::string>& out) {
        HintPath::checkHelps(t, t.Helps, kSpotName, false, out);
      });
}
