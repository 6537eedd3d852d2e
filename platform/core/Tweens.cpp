/*
 * Moves objects from a recorded start pose to the values of a TweenSpec. start() records the pose,
 * and run() computes each frame's value from it, so rounding does not build up. If two tweens set
 * the same property, the one started later writes last. run() moves all tweens, removes the
 * finished ones and only then calls completion methods, which may therefore start or kill tweens.
 */
#include "platform/core/Tweens.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace eng {

void Tweens::start(double now, Component* owner, GameObject* target, const TweenSpec& spec) {
  if (!target) return;
  Running t;
  t.owner = Ref<Component>(owner);
  t.target = Ref<GameObject>(target);
  t.spec = spec;
  t.fromWorld = target->worldPosition();
  t.fromLocal = target->localPosition();
  t.fromScale = target->localScale();
  t.fromEuler = target->localEuler();
  if (spec.euler) t.toEuler = *spec.euler;
  // With both given, eulerBy wins: from 90 degrees, an offset of 720 ends at 810.
  if (spec.eulerBy) t.toEuler = t.fromEuler + *spec.eulerBy;
  // It starts now, in whatever phase of the frame it was made, and ends by the timed calls' rule.
  t.start = now;
  // Zero or less ends at the first run, before the division by the duration is reached.
  t.duration = spec.duration > 0 ? decimalOf(spec.duration) : 0;
  running_.push_back(std::move(t));
}

void Tweens::kill(const GameObject* target) {
  std::erase_if(running_, [&](const Running& t) { return t.target.get() == target; });
}

void Tweens::kill(const Component* owner, const GameObject* target) {
  std::erase_if(running_, [&](const Running& t) { return t.target.get() == target && t.owner.get() == owner; });
}

size_t Tweens::count(const GameObject* target) const {
  size_t n = 0;
  for (auto& t : running_)
    if (t.target.get() == target) ++n;
  return n;
}

void Tweens::run(double now, double tolerance) {
  std::vector<Running>& done = done_;  // kept between frames; completion methods touch only running_
  done.clear();
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    Running& t = running_[i];
    GameObject* o = t.target.get();
    if (!o || o->pendingRemoval()) {
      t.over = true;  // dropped
      continue;
    }
    const double passed = now - t.start;
    const bool ends = passed >= t.duration - tolerance;
    const float u = ends ? 1.0f : static_cast<float>(std::clamp(passed / t.duration, 0.0, 1.0));
    const float e = ends ? 1.0f : t.spec.linear ? u : easeOutQuad(u);
    if (t.spec.worldPosition) o->setWorldPosition(lerp(t.fromWorld, *t.spec.worldPosition, e));
    if (t.spec.localPosition) o->setLocalPosition(lerp(t.fromLocal, *t.spec.localPosition, e));
    if (t.spec.localScale) o->setLocalScale(lerp(t.fromScale, *t.spec.localScale, e));
    if (t.spec.euler || t.spec.eulerBy) o->setLocalEuler(lerp(t.fromEuler, t.toEuler, e));
    if (ends) {
      // A copy, because the erase below shifts and frees the entries of running_.
      done.push_back(t);
      t.over = true;
    }
  }
  std::erase_if(running_, [](const Running& t) { return t.over; });
  for (auto& t : done) {
    // A tween whose owner has gone still moves its target to the end; only the completion call is
    // skipped.
    Component* c = t.owner.get();
    if (t.spec.onComplete.empty() || !c || c->pendingRemoval()) continue;
    if (!c->call(t.spec.onComplete))
      Log::line("Tween: " + (c->type() ? c->type()->name : std::string("component")) + " has no method " +
                t.spec.onComplete);
  }
  done.clear();
}

}  // namespace eng
