#include "play/hints/StepHint.h"

#include "play/drag/DropItem.h"
#include "play/hints/GhostHand.h"
#include "play/hints/Shapes.h"

namespace {

bool present(const eng::GameObject* o) { return o && o->activeInScene() && !o->pendingRemoval(); }

bool hasShape(const eng::GameObject& o) {
  return o.get<eng::SpriteRenderer>() != nullptr || o.get<eng::Collider2D>() != nullptr;
}

// A target still to do: there, and with its collider on when it has one (a target whose collider is off
// is done, or waits for its turn).
eng::GameObject* due(eng::GameObject* o) {
  if (!present(o)) return nullptr;
  if (hasShape(*o)) {
    if (o->get<eng::Collider2D>() && !hints::live(*o)) return nullptr;
    return o;
  }
  for (eng::GameObject* c : o->children())
    if (eng::GameObject* d = due(c)) return d;
  return nullptr;
}

}  // namespace

void StepHint::onEnable() {
  if (ghost) ghost->join(*this);
}

eng::GameObject* StepHint::toolObject() const { return &gameObject(); }

eng::GameObject* StepHint::currentTarget() const {
  for (auto& t : targets)
    if (eng::GameObject* d = due(t.get())) return d;
  if (targets.empty() && action == Action::Tap) return toolObject();
  return nullptr;
}

eng::Vec2 StepHint::tipOffset() const {
  if (!tip) return {};
  return tip->worldPosition().xy() - toolObject()->worldPosition().xy();
}

bool StepHint::armed() const {
  if (!isActiveAndEnabled()) return false;
  const eng::GameObject* t = toolObject();
  if (!present(t) || !hints::live(*t)) return false;
  // A tool that is dragged is dragged only while its DropItem is on; one that is off is first tapped
  // (a folded bib opens and then can be dragged).
  if (const auto* drag = t->get<DropItem>();
      drag && action != Action::Rub && drag->enabled() != (action == Action::Drag))
    return false;
  if (until && until->activeInScene()) return false;
  return currentTarget() != nullptr;
}

ENG_COMPONENT(StepHint) {
  b.field("ghost", &StepHint::ghost)
      .field("tip", &StepHint::tip)
      .field("targets", &StepHint::targets)
      .field("action", &StepHint::action)
      .field("pulse", &StepHint::pulse)
      .field("prompt", &StepHint::prompt)
      .field("until", &StepHint::until)
      .validate([](const StepHint& h, std::vector<std::string>& out) {
        if (!h.ghost) out.push_back("ghost: unset, so this step's help is never shown");
        if (h.action != StepHint::Action::Tap && h.targets.empty())
          out.push_back("targets: empty, so a drag or a rub has nowhere to show");
      });
}
