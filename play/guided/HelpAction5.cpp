/*
 * Settles a touched spot within one physics step and leaves the end of the task to HintPath. The
 * overlap handler recognises a spot by its name, while the per-frame completion test searches by
 * tag, so a treated spot is given a new one of each. Check carries the touch from the handler to
 * that test.
 */
#include "play/guided/HelpAction5.h"

#include "platform/core/Log.h"
#include "play/guided/HintPath.h"

namespace {
constexpr const char* kSpotName = "obj";
constexpr const char* kDoneName = "objHelp";
}  // namespace

void HelpAction5::onOverlapStay(eng::Collider2D& other) {
  eng::GameObject& spot = other.gameObject();
  const int k = HintPath::spotNumber(spot.name(), kSpotName);
  if (!k || spot.pendingRemoval()) return;
  if (auto* display = spot.get<eng::SpriteRenderer>()) display->sprite = imgObject;
  if (static_cast<size_t>(k) > Helps.size()) {
    report("spot " + spot.name() + " has no entry in Helps (" + std::to_string(Helps.size()) + " entries)");
    return;
  }
  // Name and tag change only when there is a hint to remove. "obj3" becomes "objHelp3", for which
  // spotNumber returns 0, so the next physics step of the same contact stops at the first test.
  if (eng::GameObject* hint = Helps[k - 1].get()) {
    world().destroy(hint);
    spot.setName(kDoneName + std::to_string(k));
    spot.setTag(kDoneName);
  } else {
    report("spot " + spot.name() + " has no hint in Helps, so it keeps counting");
  }
  Check = true;
}

void HelpAction5::report(const std::string& problem) {
  if (!reported) eng::Log::line("HelpAction5 " + gameObject().path() + ": " + problem + "; the task cannot finish");
  reported = true;
}

void HelpAction5::onUpdate() { HintPath::finishWhenClear(*this, Check, kSpotName, Parent.get(), eff); }

void HelpAction5::NextGr() {
  if (NextItem) NextItem->Active();
}

ENG_COMPONENT(HelpAction5) {
  b.field("Parent", &HelpAction5::Parent)
      .field("eff", &HelpAction5::eff)
      .field("Helps", &HelpAction5::Helps)
      .field("imgObject", &HelpAction5::imgObject)
      .field("NextItem", &HelpAction5::NextItem)
      .method("NextGr", &HelpAction5::NextGr)
      .validate([](const HelpAction5& t, std::vector<std::string>& out) {
        HintPath::checkHelps(t, t.Helps, kSpotName, true, out);
      });
}
