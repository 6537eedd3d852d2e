/*
 * Runs the life of components and the tree of objects they sit on. Changes of enabled flag, active
 * flag or parent compare the state before and after, so that hooks run only on a real change.
 * Creation order comes from one counter in the world, shared by objects and components. The world
 * also keeps the scheduled calls, the list of components waiting to start and the activation of
 * subtrees. Positions are stored relative to the parent, and world values are worked out by
 * walking up the parents at each request. Messages by name go through the world's hold hook first,
 * then to each component's method table.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

// ---- Component ----

Component::~Component() = default;

World& Component::world() const { return owner_->world(); }

// A component counts as going as soon as its object is, even when it was not itself removed.
bool Component::pendingRemoval() const { return removing_ || (owner_ && owner_->removing_); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !pendingRemoval() && owner_ && owner_->activeInScene();
}

// On an inactive object or before creation only the flag changes. `enabledCalled_` pairs the
// hooks: onDisable runs only after an onEnable.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  pointerTargetEdited();
  if (!owner_ || !created_ || pendingRemoval() || !owner_->activeInScene()) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    onEnable();
    // A component that has already started is not queued again when it is re-enabled.
    if (!started_) world().pendingStart_.push_back(this);
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

// Delays count as written (0.3, not 0.30000001), like the frame lengths they are compared with.
void Component::invoke(const std::string& method, float delay) {
  // A single call passes -1 in the place where invokeRepeating passes its interval.
  world().scheduleCall(this, method, decimalOf(delay), -1);
}
void Component::invokeRepeating(const std::string& method, float delay, float interval) {
  world().scheduleCall(this, method, decimalOf(delay), decimalOf(interval));
}
void Component::cancelInvoke() { world().cancelCalls(this, nullptr); }
void Component::cancelInvoke(const std::string& method) { world().cancelCalls(this, &method); }
bool Component::isInvoking(const std::string& method) const { return world().hasCall(this, method); }

void Component::startTask(Task task) {
  if (task.done()) return;
  // Held by pointer so that the task keeps its address if its first run starts further tasks and
  // `tasks_` grows.
  auto t = std::make_unique<Task>(std::move(task));
  Task* raw = t.get();
  tasks_.push_back(std::move(t));
  world().registerTasks(this);
  raw->resume();  // runs to its first suspension now
}

void Component::stopAllTasks() { tasks_.clear(); }

size_t Component::runningTasks() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (t && !t->done()) ++n;
  return n;
}

// True means the method exists, even if it could not take the argument: that case is logged here,
// and deliver() still counts a receiver.
bool Component::call(const std::string& method, const Arg& arg) {
  const MethodInfo* m = type_ ? type_->method(method) : nullptr;
  if (!m) return false;
  if (!m->call(*this, arg))
    Log::line("Method " + method + " of " + type_->name + " cannot take the argument " + describeArg(arg));
  return true;
}

// ---- GameObject ----

GameObject::GameObject(World* w) : world_(w) { seq_ = w->nextSeq(); }

GameObject::~GameObject() = default;

std::string GameObject::path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
  std::string p;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) p += '/';
    p += (*it)->name_;
  }
  return p;
}

bool GameObject::activeInScene() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  // Only the root's `inScene_` counts; setParent clears it on objects that get a parent.
  return root->inScene_;
}

// Under an inactive parent only the flag changes, as the object is inactive in the scene before
// and after.
void GameObject::setActive(bool on) {
  if (active_ == on) return;
  bool was = activeInScene();
  active_ = on;
  bool now = activeInScene();
  if (!was && now) world_->activateSubtree(this);
  if (was && !now) world_->deactivateSubtree(this);
}

GameObject* GameObject::findChild(const std::string& name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // no cycles
  // Taken before relinking, since these values depend on the old parent.
  Vec3 wp = worldPosition();
  float wr = worldRotationZ();
  Vec2 ws = worldScale();
  bool was = activeInScene();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    auto& r = world_->roots_;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    world_->roots_.push_back(this);
  }
  inScene_ = parent ? false : true;
  if (keepWorldPosition) {
    // World values divided by the new parent's: a world angle of 90 under a parent at 30 gives a
    // local 60, a world scale of 3 under a parent scaled 2 gives 1.5. A parent scale of 0 cannot
    // be divided by, so the world scale is kept as the local one.
    Vec2 ps = parent ? parent->worldScale() : Vec2{1, 1};
    float pr = parent ? parent->worldRotationZ() : 0;
    Vec3 e = localEuler_;
    e.z = wr - pr;
    setLocalEuler(e);
    localScale_.x = ps.x != 0 ? ws.x / ps.x : ws.x;
    localScale_.y = ps.y != 0 ? ws.y / ps.y : ws.y;
    setWorldPosition(wp);
  }
  world_->structureChanged();
  bool now = activeInScene();
  if (!was && now) world_->activateSubtree(this);
  if (was && !now) world_->deactivateSubtree(this);
}

void GameObject::setLocalEuler(Vec3 e) {
  localEuler_ = {normalizeAngle(e.x), normalizeAngle(e.y), normalizeAngle(e.z)};
  moved();
}

namespace {
Vec2 rotate(Vec2 v, float deg) {
  float r = deg * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// The sum is not normalised: 200 under a parent at 200 gives 400.
float GameObject::worldRotationZ() const {
  float r = localEuler_.z;
  for (GameObject* p = parent_; p; p = p->parent_) r += p->localEuler_.z;
  return r;
}

Vec2 GameObject::worldScale() const {
  Vec2 s{localScale_.x, localScale_.y};
  for (GameObject* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
  }
  return s;
}

// Scale, then rotate, then move, then the same through the parents. With position (1, 0), rotation
// 90 and scale 2, the point (1, 0) becomes (2, 0), (0, 2) and finally (1, 2).
Vec2 GameObject::localToWorld(Vec2 p) const {
  Vec2 v = rotate({p.x * localScale_.x, p.y * localScale_.y}, localEuler_.z) + localPos_.xy();
  return parent_ ? parent_->localToWorld(v) : v;
}

// Undoes localToWorld in reverse order, outermost parent first. An axis with scale 0 gives 0.
Vec2 GameObject::worldToLocal(Vec2 p) const {
  Vec2 v = parent_ ? parent_->worldToLocal(p) : p;
  v = rotate(v - localPos_.xy(), -localEuler_.z);
  return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0};
}

Vec3 GameObject::worldPosition() const {
  if (!parent_) return localPos_;
  Vec2 xy = parent_->localToWorld(localPos_.xy());
  // Depth simply adds up; parent scale and rotation do not touch it.
  return {xy.x, xy.y, parent_->worldPosition().z + localPos_.z};
}

void GameObject::setWorldPosition(Vec3 p) {
  moved();
  if (!parent_) {
    localPos_ = p;
    return;
  }
  Vec2 l = parent_->worldToLocal(p.xy());
  localPos_ = {l.x, l.y, p.z - parent_->worldPosition().z};
}

Component* GameObject::addByType(const TypeInfo* type) {
  if (!type || !type->make) return nullptr;
  auto c = type->make();
  // Owner, type and order are set before any hook runs, because onCreate may already use them.
  c->owner_ = this;
  c->type_ = type;
  c->seq_ = world_->nextSeq();
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->structureChanged();
  if (activeInScene() && !removing_) {
    raw->created_ = true;
    raw->onCreate();
    // onCreate may have disabled or removed the component, or switched it off and on again, which
    // already ran onEnable.
    if (raw->enabled_ && !raw->enabledCalled_ && !raw->pendingRemoval()) {
      raw->enabledCalled_ = true;
      raw->onEnable();
      world_->pendingStart_.push_back(raw);
    }
  }
  return raw;
}

Component* GameObject::getByType(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->type_ && c->type_->name == typeName && !c->removing_) return c.get();
  return nullptr;
}

void GameObject::removeComponent(Component* c) { world_->destroy(c); }

bool GameObject::sendMessage(const std::string& method, const Arg& arg, bool required) {
  // A message taken by the hold hook counts as received, so no missing receiver is logged.
  if (world_->hold_ && world_->hold_(*this, method, arg)) return true;
  return deliver(method, arg, required);
}

bool GameObject::hasMethod(const std::string& method) const {
  for (auto& c : components_)
    if (!c->pendingRemoval() && c->type_ && c->type_->method(method)) return true;
  return false;
}

bool GameObject::deliver(const std::string& method, const Arg& arg, bool required) {
  bool any = false;
  // Copy: a receiver may add components.
  std::vector<Component*> list;
  for (auto& c : components_) list.push_back(c.get());
  for (Component* c : list) {
    // Checked at each turn, as an earlier receiver may have removed this one. Disabled components
    // still get the message.
    if (c->pendingRemoval()) continue;
    if (c->call(method, arg)) any = true;
  }
  if (!any && required) Log::line("SendMessage " + method + " has no receiver!");
  return any;
}

}  // namespace eng
