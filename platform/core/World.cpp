/*
 * Runs a scene: it owns the objects, finds them by name, tag or path, and moves everything forward
 * one frame at a time in step. A frame goes through starts, physics, pointer, updates, tasks,
 * timed calls, tweens and animators, and ends with removals and a scene change. Destroying only
 * marks things, so handlers can run in the middle of a loop without freeing what it walks. The
 * lists of components by kind are rebuilt when the structure version has moved on, and the pointer
 * test is cached against similar counters. The silent audio at the end keeps playing times without
 * making sound.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace eng {

namespace {
World* g_current = nullptr;
}  // namespace

// The world made last is the current one.
World::World() { g_current = this; }

World::~World() {
  // Tear down without handlers: tasks and components go with their objects.
  calls_.clear();
  tweens_.clear();
  contacts_.clear();
  roots_.clear();
  // The objects are owned here and freed by this line, after the calls, tweens and contacts that
  // refer to them are gone.
  objects_.clear();
  // A newer world may have taken the place since; its pointer must stay.
  if (g_current == this) g_current = nullptr;
}

World* World::current() { return g_current; }

void World::setAudio(AudioBackend* a) {
  // Null brings back the silent backend, so audio_ can be used without a check. The pause state is
  // passed on because the new backend has not heard of it.
  audio_ = a ? a : &silent_;
  audio_->setPaused(audioPaused_);
}

void World::setAudioPaused(bool p) {
  audioPaused_ = p;
  audio_->setPaused(p);
}

// ---- objects ----

GameObject* World::newObject() {
  // objects_ is the owner; roots_, parent_ and children_ hold plain pointers into it.
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this)));
  structureChanged();
  return objects_.back().get();
}

GameObject* World::createObject(const std::string& name, GameObject* parent) {
  GameObject* o = newObject();
  o->name_ = name;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    o->inScene_ = true;
    roots_.push_back(o);
  }
  return o;
}

void World::markRemoving(GameObject* o) {
  // The whole subtree is marked, so a check of removing_ on one object is enough and need not
  // climb to its parents.
  o->removing_ = true;
  for (auto* c : o->children_) markRemoving(c);
}

void World::destroy(GameObject* o) {
  if (!o || o->removing_) return;
  markRemoving(o);
  // The counter tells a running overlap delivery and the cached pointer test to look again. The
  // object itself stays in memory until processRemovals.
  ++phaseChanges_;
  removalsPending_ = true;
}

void World::destroy(Component* c) {
  if (!c || c->removing_) return;
  c->removing_ = true;
  ++phaseChanges_;
  removalsPending_ = true;
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    fn(*o);
    for (auto* c : o->children_) walk(c);
  };
  for (auto* r : roots_) walk(r);
}

GameObject* World::find(const std::string& name) const {
  GameObject* found = nullptr;
  std::function<bool(GameObject*)> walk = [&](GameObject* o) {
    // An inactive object hides its whole subtree from the search. The walk is depth first, parents
    // before children, and stops at the first match.
    if (!o->active_) return false;
    if (o->name_ == name) return (found = o), true;
    for (auto* c : o->children_)
      if (walk(c)) return true;
    return false;
  };
  for (auto* r : roots_)
    if (walk(r)) break;
  return found;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (!o->active_) return;
    if (o->tag_ == tag) out.push_back(o);
    for (auto* c : o->children_) walk(c);
  };
  for (auto* r : roots_) walk(r);
  return out;
}

GameObject* World::findWithTag(const std::string& tag) const {
  auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// Follows one name per level: "Menu/Play" looks for "Menu" among the roots, then "Play" among its
// children. Only the first sibling of a given name is entered, so a second "Menu" that has the
// "Play" is not tried. Inactive objects are found too.
GameObject* findByPath(const std::vector<GameObject*>& roots, const std::string& path) {
  size_t start = 0;
  const std::vector<GameObject*>* level = &roots;
  while (true) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    GameObject* cur = nullptr;
    for (auto* o : *level)
      if (o->name() == part) {
        cur = o;
        break;
      }
    if (!cur || slash == std::string::npos) return cur;
    level = &cur->children();
    start = slash + 1;
  }
}

GameObject* World::findPath(const std::string& path) const { return findByPath(roots_, path); }

void World::rebuildOrder() {
  order_.clear();
  colliders_.clear();
  animators_.clear();
  cameras_.clear();
  renderers_.clear();
  images_.clear();
  // Parents come before their children and components keep their order on the object; updates and
  // the tie rules of the lists below rest on this order.
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    for (auto& c : o->components_) order_.push_back(c.get());
    for (auto* ch : o->children_) walk(ch);
  };
  for (auto* r : roots_) walk(r);
  for (auto& o : objects_) o->carriesCollider_ = false;
  for (Component* c : order_) {
    if (auto* x = dynamic_cast<Collider2D*>(c)) {
      colliders_.push_back(x);
      // The climb stops at the first ancestor already marked, because whoever marked it has marked
      // everything above it as well.
      for (GameObject* o = x->owner_; o && !o->carriesCollider_; o = o->parent_) o->carriesCollider_ = true;
    }
    else if (auto* a = dynamic_cast<Animator*>(c)) animators_.push_back(a);
    else if (auto* cam = dynamic_cast<Camera*>(c)) cameras_.push_back(cam);
    else if (auto* r = dynamic_cast<Renderer*>(c)) renderers_.push_back(r);
    else if (auto* img = dynamic_cast<UIImage*>(c)) images_.push_back(img);
  }
  orderVersion_ = structure_;
}

const std::vector<Component*>& World::componentsInOrder() {
  // The returned reference is to the live list, which a later rebuild refills. A loop that calls
  // handlers should walk a copy, as runUpdates does.
  if (orderVersion_ != structure_) rebuildOrder();
  return order_;
}

void World::activateSubtree(GameObject* o) {
  if (!o->active_ || o->removing_) return;
  pointerTargetEdited();
  // Walked by index, with the size read each time, because onCreate and onEnable may add
  // components and move the vector's storage.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->removing_) continue;
    // Creation happens once and does not depend on enabled_: a disabled component still gets
    // onCreate, but no onEnable.
    if (!c->created_) {
      c->created_ = true;
      c->onCreate();
    }
    // Everything is tested again after onCreate, which may have disabled or removed the component
    // or deactivated its object. onStart is not called here but queued for the next runStarts.
    if (c->enabled_ && !c->enabledCalled_ && !c->pendingRemoval() && o->activeInScene()) {
      c->enabledCalled_ = true;
      c->onEnable();
      if (!c->started_) pendingStart_.push_back(c);
    }
  }
  // Handlers may change the child list, so a copy is walked, and a child that was moved to another
  // parent meanwhile is skipped.
  auto kids = o->children_;
  for (auto* ch : kids)
    if (ch->parent_ == o && o->activeInScene()) activateSubtree(ch);
}

void World::deactivateSubtree(GameObject* o, bool root) {
  // The root's own flag is not consulted, while a child that was inactive by itself is passed over
  // with all below it.
  if (!root && !o->active_) return;  // was inactive already
  ++phaseChanges_;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->enabledCalled_) {
      // Cleared before the handler, so that a nested deactivation from inside onDisable does not
      // call it a second time.
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  auto kids = o->children_;
  for (auto* ch : kids) deactivateSubtree(ch, false);
}

// ---- timed calls ----

namespace {
// Min-heap on (due, seq): the earliest call, ties in scheduling order, at the front.
template <class T>
bool later(const T& a, const T& b) {
  // The standard heap keeps its greatest element in front, so the comparison is turned round:
  // "greater" here means due earlier. Of two calls due at 1.0 with seq 3 and 5, the one with 3
  // comes first.
  return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}
}  // namespace

void World::scheduleCall(Component* c, const std::string& method, double delay, double interval) {
  if (!c) return;
  // A negative delay counts as zero. A negative interval means the call runs once; zero or more
  // makes it repeat.
  calls_.push_back({Ref<Component>(c), c, method, time_ + std::max(0.0, delay), interval, ++callSeq_});
  std::push_heap(calls_.begin(), calls_.end(), later<TimedCall>);
}

void World::cancelCalls(Component* c, const std::string* method) {
  auto n = calls_.size();
  std::erase_if(calls_, [&](const TimedCall& t) { return t.key == c && (!method || t.method == *method); });
  // Erasing from the middle breaks the heap order, so it is built anew, but only when something
  // was taken out.
  if (calls_.size() != n) std::make_heap(calls_.begin(), calls_.end(), later<TimedCall>);
}

bool World::hasCall(const Component* c, const std::string& method) const {
  for (auto& t : calls_)
    if (t.key == c && t.method == method && t.c) return true;
  return false;
}

void World::runTimedCalls() {
  // Due calls run in due order (ties in scheduling order); a call made due now by another runs too.
  for (int guard = 0; guard < 100000 && !calls_.empty(); ++guard) {
    if (calls_.front().due - kTimeTolerance > time_) return;
    std::pop_heap(calls_.begin(), calls_.end(), later<TimedCall>);
    TimedCall t = std::move(calls_.back());
    calls_.pop_back();
    Component* c = t.c.get();
    if (!c || c->pendingRemoval()) continue;
    // The repeat is queued before the method runs, so that the method can cancel it. A call due at
    // 1.0 with interval 0.5 is next due at 1.5 even if this frame came at 1.02, so lateness does
    // not add up. The new seq puts it behind calls already waiting for the same time.
    if (t.interval >= 0) {
      TimedCall next = t;
      // Next due at the previous due time plus the interval; a zero interval runs once a frame
      // (beyond the tolerance, so not again in this one).
      next.due = t.interval > 0 ? t.due + t.interval : time_ + 2 * kTimeTolerance;
      next.seq = ++callSeq_;
      calls_.push_back(std::move(next));
      std::push_heap(calls_.begin(), calls_.end(), later<TimedCall>);
    }
    if (!c->call(t.method))
      Log::line("Invoke: " + (c->type_ ? c->type_->name : std::string("component")) + " has no method " +
                t.method);
  }
}

// ---- tasks ----

void World::registerTasks(Component* c) {
  for (auto& r : taskOwners_)
    if (r.get() == c) return;
  taskOwners_.push_back(Ref<Component>(c));
}

void World::runTasks() {
  // Pollers go first, so that what they complete can already be seen as ready by the tasks of this
  // same frame.
  for (auto& p : pollers_) p();
  for (size_t i = 0; i < taskOwners_.size(); ++i) {
    Component* c = taskOwners_[i].get();
    if (!c || c->pendingRemoval()) continue;
    // The count is taken before any task runs: tasks appended by these wait for the next pass. The
    // second test in the loop covers a list that has become shorter.
    size_t n = c->tasks_.size();
    for (size_t k = 0; k < n && k < c->tasks_.size(); ++k) {
      Task* t = c->tasks_[k].get();
      if (t && t->resumable()) t->resume();
      if (c->pendingRemoval()) break;
    }
    // Finished tasks are removed only after the loop, so indices stay put while tasks run.
    std::erase_if(c->tasks_, [](const std::unique_ptr<Task>& t) { return !t || t->done(); });
  }
  std::erase_if(taskOwners_, [](const Ref<Component>& r) { return !r || r->tasks_.empty(); });
}

// ---- tweens ----

void World::tween(Component* owner, GameObject* target, const TweenSpec& spec) {
  tweens_.start(time_, owner, target, spec);
}

void World::killTweens(GameObject* target) { tweens_.kill(target); }

void World::killTweens(Component* owner, GameObject* target) { tweens_.kill(owner, target); }

size_t World::tweenCount(const GameObject* target) const { return tweens_.count(target); }

void World::runTweens() { tweens_.run(time_, kTimeTolerance); }

void World::runAnimators(float dt) {
  componentsInOrder();
  // The list is gathered first and each animator is tested again before its turn, since advancing
  // one may switch off another.
  std::vector<Animator*> list;
  for (Animator* a : animators_)
    if (a->created_ && a->isActiveAndEnabled()) list.push_back(a);
  for (Animator* a : list)
    if (a->isActiveAndEnabled()) a->advance(dt);
}

// ---- frame ----

void World::step(float dt) {
  // The negated test also turns NaN into zero, which would otherwise spoil the summed times for
  // good.
  if (!(dt >= 0)) dt = 0;
  dt = std::min(dt, kMaxDt);
  ++frame_;
  unscaledDt_ = dt;
  dt_ = dt * timeScale_;
  // Time is summed in double from the frame length as written (0.02, not 0.0199999996).
  double length = decimalOf(dt);
  unscaledTime_ += length;
  time_ += length * decimalOf(timeScale_);
  // Physics follows game time: at time scale 0 nothing is added and no step becomes due, while the
  // unscaled clock and the audio go on.
  physicsAcc_ += timeScale_ > 0 ? length * decimalOf(timeScale_) : 0;
  audio_->update(unscaledTime_);

  runStarts();
  runPhysics();
  runPointer();
  runUpdates();
  runTasks();
  runTimedCalls();
  runTweens();
  runAnimators(dt_);
  endOfFrame();
  // Presses, releases and the back key last one step. They are cleared at the very end so that all
  // phases above can read them.
  input_.pressed = input_.released = input_.back = false;
}

void World::runStarts() {
  std::vector<Component*> list;
  // The queue is emptied by the swap, so components enabled from inside an onStart are started in
  // the next frame.
  list.swap(pendingStart_);
  std::sort(list.begin(), list.end(), [](Component* a, Component* b) { return a->seq_ < b->seq_; });
  // A component that was enabled, disabled and enabled again before its start is queued twice; the
  // sort has put the copies side by side.
  list.erase(std::unique(list.begin(), list.end()), list.end());
  for (Component* c : list) {
    if (c->started_) continue;
    if (c->removing_ || c->owner_->removing_) continue;
    if (!c->isActiveAndEnabled()) {
      continue;  // queued again by its next enable
    }
    c->started_ = true;
    c->onStart();
  }
}

void World::runPhysics() {
  // One step per whole 0.02 s of game time: the remainder carries over, a little below zero too,
  // so that the count after any number of frames is floor((time + tolerance) / 0.02).
  constexpr double kStep = 0.02;
  int steps = 0;
  // With 0.05 s gathered, two steps run and 0.01 s stays for later. At most 32 steps run in a
  // frame; time beyond that is kept, not lost.
  while (physicsAcc_ >= kStep - kTimeTolerance && steps < 32) {
    physicsAcc_ -= kStep;
    ++steps;
    physicsStep();
  }
}

bool World::inContactPhase(const Collider2D* c) { return c && c->created_ && c->isActiveAndEnabled(); }

bool World::sendPastHold(GameObject& receiver, const std::string& method, const Arg& arg) {
  return receiver.deliver(method, arg, false);
}

void World::dropContacts(const Collider2D& c) {
  ++phaseChanges_;
  contacts_.drop(c);
}

void World::deliverOverlap(Collider2D& self, Collider2D& other, int kind) {
  // By position, among the components there at the start: any added meanwhile come after them, and
  // none goes before the end of the frame.
  // The caller saw both sides take part; only a handler that ran since can have changed that.
  GameObject& o = self.gameObject();
  const size_t n = o.components_.size();
  // Comparing one counter is cheap, so both sides are examined in full only after something was
  // disabled, deactivated or removed.
  uint64_t seen = phaseChanges_;
  for (size_t i = 0; i < n && i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // A handler that disables, deactivates or removes either side ends the delivery there.
    if (phaseChanges_ != seen) {
      if (!inContactPhase(&self) || !inContactPhase(&other)) return;
      seen = phaseChanges_;
    }
    if (!c->created_ || c->removing_ || o.removing_) continue;
    // Kind 0 is enter, 1 is stay, and any other value is exit.
    if (kind == 0) c->onOverlapEnter(other);
    else if (kind == 1) c->onOverlapStay(other);
    else c->onOverlapExit(other);
  }
}

void World::physicsStep() {
  // Asked before each step, so a collider added or moved in the tree by the handlers of one step
  // is in the list for the next.
  componentsInOrder();
  contacts_.step(*this, physics_, colliders_);
}

namespace {
// The renderer that places an object among the scene's drawings (a control layer does not count).
Renderer* sceneRenderer(const GameObject& o) {
  for (auto& c : o.components())
    if (auto* r = dynamic_cast<Renderer*>(c.get()); r && !dynamic_cast<Canvas*>(r)) return r;
  return nullptr;
}
}  // namespace

GameObject* World::frontmostAt(Vec2 p) const {
  GameObject* best = nullptr;
  int bestOrder = 0;
  uint64_t bestSeq = 0;
  auto& self = const_cast<World&>(*this);
  self.componentsInOrder();
  for (Collider2D* col : self.colliders_) {
    if (!col->created_ || !col->containsPoint(p)) continue;
    GameObject* o = &col->gameObject();
    Renderer* r = sceneRenderer(*o);
    // An object without a scene renderer counts as order 0 and is compared by its own seq. The
    // higher order wins, and on a tie the higher seq: order 2 with seq 9 beats order 2 with seq 5,
    // but loses to order 3.
    int order = r ? r->sortingOrder : 0;
    uint64_t seq = r ? r->seq_ : o->seq_;
    if (!best || order > bestOrder || (order == bestOrder && seq > bestSeq)) {
      best = o;
      bestOrder = order;
      bestSeq = seq;
    }
  }
  return best;
}

UIButton* World::buttonAt(Vec2 p, GameObject* sceneHit, UIImage** blocker) const {
  // The top-most control of the top-most layer under the point takes it.
  auto& self = const_cast<World&>(*this);
  UIImage* top = nullptr;
  int topLayer = 0;
  size_t topIndex = 0, index = 0;
  self.componentsInOrder();
  for (UIImage* img : self.images_) {
    ++index;
    if (!img->created_ || !img->raycastTarget || !img->isActiveAndEnabled()) continue;
    Canvas* cv = img->canvas();
    if (!cv || !cv->isActiveAndEnabled() || !img->contains(p)) continue;
    int layer = cv->sortingOrder;
    // On the same layer the image later in scene order wins, as the index only grows.
    if (!top || layer > topLayer || (layer == topLayer && index > topIndex)) {
      top = img;
      topLayer = layer;
      topIndex = index;
    }
  }
  if (!top) return nullptr;
  Canvas* cv = top->canvas();
  if (cv->blockedByObjects && sceneHit) {
    Renderer* r = sceneRenderer(*sceneHit);
    int order = r ? r->sortingOrder : 0;
    // An object of equal order already blocks the layer: with the canvas at 5, an object at 5
    // takes the point and one at 4 does not.
    if (order >= cv->sortingOrder) return nullptr;
  }
  if (blocker) *blocker = top;
  // Null when the top image carries no button, so a plain image that takes raycasts covers the
  // buttons beneath it.
  auto* b = top->gameObject().get<UIButton>();
  return b;
}

void World::deliverPointer(GameObject* o, void (Component::*fn)()) {
  if (!o || o->removing_) return;
  // A copy is walked because a handler may add components to the object.
  std::vector<Component*> list;
  for (auto& c : o->components_) list.push_back(c.get());
  for (Component* c : list)
    if (c->created_ && !c->pendingRemoval()) (c->*fn)();
}

GameObject* World::pointerTarget(Vec2 p) {
  // Nothing that decides the answer has changed since the last test: the same point, structure,
  // enables, activations, removals, collider moves and shapes, sorting orders and physics.
  const uint64_t edits = pointerTargetEdits.load(std::memory_order_relaxed);
  if (hoverSeen_.valid && hoverSeen_.point.x == p.x && hoverSeen_.point.y == p.y &&
      hoverSeen_.structure == structure_ && hoverSeen_.phase == phaseChanges_ && hoverSeen_.edits == edits &&
      hoverSeen_.physics == physics_)
    return hoverSeen_.hit.get();
  GameObject* hit = frontmostAt(p);
  hoverSeen_ = {p, structure_, phaseChanges_, edits, physics_, Ref<GameObject>(hit), true};
  return hit;
}

void World::runPointer() {
  Vec2 p = pointerWorld().xy();
  // A finger has no position to hover with once it is lifted, while a mouse always has one.
  bool hoverOn = !input_.touch || input_.down || input_.pressed;
  GameObject* hit = (input_.pressed || input_.released || hoverOn) ? pointerTarget(p) : nullptr;

  // The mouse enters what it is over before it presses there.
  if (!input_.touch && !input_.released) {
    if (hit != hover_.get()) {
      if (hover_) deliverPointer(hover_.get(), &Component::onPointerExit);
      hover_ = Ref<GameObject>(hit);
      if (hit) deliverPointer(hit, &Component::onPointerEnter);
    }
  }
  if (input_.pressed) {
    pressTarget_ = Ref<GameObject>(hit);
    if (input_.touch && hit != hover_.get()) {
      if (hover_) deliverPointer(hover_.get(), &Component::onPointerExit);
      hover_ = Ref<GameObject>(hit);
      if (hit) deliverPointer(hit, &Component::onPointerEnter);
    }
    if (hit) deliverPointer(hit, &Component::onPointerDown);
    pressButton_ = Ref<UIButton>(buttonAt(p, hit, nullptr));
  }
  if (input_.released) {
    GameObject* pressed = pressTarget_.get();
    pressTarget_.reset();
    // Tested again because the enter and press handlers above may have moved or removed what was
    // there.
    GameObject* over = pointerTarget(p);
    if (pressed) {
      deliverPointer(pressed, &Component::onPointerUp);
      // This counts as a click only if the release is over the object that took the press;
      // onPointerUp comes either way.
      if (over == pressed) deliverPointer(pressed, &Component::onPointerUpAsButton);
    }
    if (input_.touch && hover_) {
      deliverPointer(hover_.get(), &Component::onPointerExit);
      hover_.reset();
    }
    UIButton* b = pressButton_.get();
    pressButton_.reset();
    // The button must still be the top control under the point, so sliding off it before letting
    // go cancels the click.
    if (b && buttonAt(p, over, nullptr) == b && b->interactable && b->isActiveAndEnabled()) b->click();
  }
}

void World::runUpdates() {
  const auto& order = componentsInOrder();
  // Copied because an update may change the structure and cause a rebuild. Components created
  // meanwhile are not started yet and wait for the next frame.
  std::vector<Component*> list(order.begin(), order.end());
  for (Component* c : list)
    if (c->created_ && c->started_ && c->isActiveAndEnabled()) c->onUpdate();
}

// ---- end of frame ----

void World::processRemovals() {
  for (int round = 0; round < 64 && removalsPending_; ++round) {
    removalsPending_ = false;
    // Handlers first (they may ask for more removals), then detach and free.
    std::vector<GameObject*> doomed;
    std::vector<Component*> doomedComps;
    forEachObject([&](GameObject& o) {
      if (o.removing_) doomed.push_back(&o);
      else
        for (auto& c : o.components_)
          if (c->removing_) doomedComps.push_back(c.get());
    });
    for (Component* c : doomedComps) {
      // A component still enabled gets onDisable before onDestroy; one that was never created gets
      // neither.
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      if (c->created_) c->onDestroy();
    }
    for (GameObject* o : doomed)
      for (auto& c : o->components_) {
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->onDisable();
        }
        if (c->created_) c->onDestroy();
        c->created_ = false;
      }
    for (Component* c : doomedComps) {
      auto& v = c->owner_->components_;
      std::erase_if(v, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::erase_if(pendingStart_, [](Component* c) { return c->removing_ || c->owner_->removing_; });
    for (GameObject* o : doomed) {
      // Only the top of a removed subtree has to be taken out of a list that lives on.
      if (o->parent_ && o->parent_->removing_) continue;  // goes with its parent
      if (o->parent_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
      } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
      }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removing_; });
    // order_ and the lists by kind still point at what was just freed; the change of version makes
    // the next componentsInOrder rebuild them.
    structureChanged();
  }
}

void World::endOfFrame() {
  // Removals come before the scene change, so their handlers run while the old scene is still
  // there.
  if (removalsPending_) processRemovals();
  if (!pendingScene_.empty()) performSceneLoad();
}

// Only the name is kept until the end of the frame. Of several calls in one frame the last wins.
void World::loadScene(const std::string& name) { pendingScene_ = name; }

void World::performSceneLoad() {
  std::string name;
  // Taken out before loading, so a request made during the load is kept for the end of the next
  // frame.
  name.swap(pendingScene_);
  auto errors = loadSceneNow(name);
  for (auto& e : errors) Log::line(e);
}

// ---- camera and pointer ----

Camera* World::mainCamera() const {
  Camera* first = nullptr;
  auto& self = const_cast<World&>(*this);
  self.componentsInOrder();
  for (Camera* cam : self.cameras_) {
    if (!cam->isActiveAndEnabled()) continue;
    // A camera with this name or tag wins wherever it stands in the order; otherwise the first
    // active one is used.
    if (cam->gameObject().name() == "Main Camera" || cam->gameObject().tag() == "MainCamera") return cam;
    if (!first) first = cam;
  }
  return first;
}

Vec3 World::screenToWorld(Vec2 px) const {
  if (Camera* c = mainCamera()) return c->screenToWorld(px, screenSize_);
  // Without an active camera a default one does the conversion, so pointer positions can still be
  // worked out.
  Camera fallback;
  return fallback.screenToWorld(px, screenSize_);
}

Vec2 World::worldToScreen(Vec3 w) const {
  if (Camera* c = mainCamera()) return c->worldToScreen(w, screenSize_);
  Camera fallback;
  return fallback.worldToScreen(w, screenSize_);
}

Vec3 World::pointerWorld() const {
  Vec3 w = screenToWorld(input_.screenPos);
  w.z = 0;
  return w;
}

std::vector<Renderer*> World::drawOrder() {
  componentsInOrder();
  std::vector<Renderer*> list;
  for (Renderer* r : renderers_)
    if (r->created_ && r->isActiveAndEnabled()) list.push_back(r);
  // Uses the same rule as frontmostAt, so drawings that win the pointer come later in the list.
  std::stable_sort(list.begin(), list.end(), [](Renderer* a, Renderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationSeq() < b->creationSeq();
  });
  return list;
}

// ---- audio ----

void AudioBackend::notePlay(const AudioSource& s, double unscaledTime, float delay) {
  if (!listener_) return;
  listener_->played({s.attached() ? s.gameObject().name() : "", s.clip ? s.clip->name : "", unscaledTime, delay, s.loop});
}

void SilentAudio::play(AudioSource& s, float delay) {
  notePlay(s, now_, delay);
  Voice v;
  v.startsAt = now_ + std::max(0.0f, delay);
  // Playing again replaces the old voice, so the time heard starts from zero and an earlier stop
  // is forgotten.
  voices_[&s] = v;
}

void SilentAudio::stop(AudioSource& s) {
  auto it = voices_.find(&s);
  if (it != voices_.end()) it->second.stopped = true;
}

bool SilentAudio::isPlaying(const AudioSource& s) const {
  auto it = voices_.find(&s);
  if (it == voices_.end() || it->second.stopped || !s.clip) return false;
  if (s.loop) return true;
  // A source still waiting out its delay has heard nothing and so counts as playing. A looping one
  // plays until it is stopped.
  return it->second.heard < s.clip->length;
}

// Voices are keyed by address, so the entry must go with the source or a later one at the same
// address would inherit it.
void SilentAudio::sourceRemoved(AudioSource& s) { voices_.erase(&s); }

void SilentAudio::update(double unscaledTime) {
  double dt = unscaledTime - now_;
  // The clock moves on even while paused, so paused time is never added to what was heard, though
  // a start delay keeps running out.
  now_ = unscaledTime;
  if (paused_ || dt <= 0) return;
  for (auto& [s, v] : voices_) {
    if (v.stopped) continue;
    // Time heard is what passed since the start, minus what fell before it.
    double from = std::max(v.startsAt, now_ - dt);
    if (now_ > from) v.heard += now_ - from;
  }
}

}  // namespace eng
