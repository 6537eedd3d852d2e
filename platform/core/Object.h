// Scene objects and the component base class.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/HitField.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Task.h"

namespace eng {

class World;
class GameObject;
class Collider2D;
struct TypeInfo;

/// Base of every component, engine parts and game classes alike. Handlers are called by the World in the
/// order that World::step documents; a component never calls them itself.
class Component : public Referable {
 public:
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  bool attached() const { return owner_ != nullptr; }
  World& world() const;
  bool enabled() const { return enabled_; }
  /// Runs the enable or disable handler when the object is active in the scene.
  void setEnabled(bool on);
  /// Enabled, on an object active in the scene, and not being removed.
  bool isActiveAndEnabled() const;
  bool pendingRemoval() const;
  const TypeInfo* type() const { return type_; }
  uint64_t creationSeq() const { return seq_; }

  // Handlers.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onDestroy() {}
  /// Pointer handlers; delivered also while the component is disabled.
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
  virtual void onPointerUpAsButton() {}
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  /// Overlap handlers, per physics step, with the other object's collider.
  virtual void onOverlapEnter(Collider2D&) {}
  virtual void onOverlapStay(Collider2D&) {}
  virtual void onOverlapExit(Collider2D&) {}

  // Timed calls of this component's own registered methods, on game time.
  void invoke(const std::string& method, float delay);
  void invokeRepeating(const std::string& method, float delay, float interval);
  void cancelInvoke();
  void cancelInvoke(const std::string& method);
  bool isInvoking(const std::string& method) const;

  /// Starts a task owned by this component; it runs to its first suspension at once.
  void startTask(Task task);
  void stopAllTasks();
  size_t runningTasks() const;

  /// Calls a registered method of this component by name. Returns false when it has no such method.
  bool call(const std::string& method, const Arg& arg = {});

 private:
  friend class World;
  friend class GameObject;
  friend class SceneBuilder;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // the enable handler ran and no disable since
  bool removing_ = false;
  uint64_t seq_ = 0;
  std::vector<std::unique_ptr<Task>> tasks_;
};

/// What the layout check asks of an object: the scene file's "layout" field, written by the scene
/// generators. The game itself never reads it (tags cannot carry it: components rewrite them at run time).
struct LayoutMarks {
  enum Role : unsigned {
    Watch = 1,   // a child watches it: wholly on screen and never hidden while it is shown
    Live = 2,    // the same, while its collider takes taps (a tool or target of the step at hand)
    Hud = 4,     // a HUD button: nothing watched goes under it
    Cover = 8,   // opaque: nothing watched goes under it while it rests
    Modal = 16,  // while it is shown, nothing drawn under it takes a tap
  };
  unsigned roles = 0;
  /// The character it shows ("puppy"): one copy of a character on screen at a time...
  std::string character;
  /// ...unless this copy is meant to show beside another.
  bool copies = false;
  bool has(Role r) const { return (roles & r) != 0; }
  bool empty() const { return roles == 0 && character.empty(); }
};

/// A named, taggable node of the 2D scene. Owned by the World; hold it through Ref<GameObject>.
class GameObject : public Referable {
 public:
  ~GameObject() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  /// Path from the scene root, "Table/Item2".
  std::string path() const;

  bool activeSelf() const { return active_; }
  /// It and all its parents are active (and it is in the scene).
  bool activeInScene() const;
  /// Runs creation, enable and disable handlers of the affected components inside this call.
  void setActive(bool on);
  bool pendingRemoval() const { return removing_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  GameObject* findChild(const std::string& name) const;
  /// Re-parents; keepWorldPosition keeps the world position (and scale, rotation) where it was.
  void setParent(GameObject* parent, bool keepWorldPosition = true);

  // Transform. Rotation is Euler degrees; only z turns the 2D scene.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) {
    localPos_ = p;
    moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    moved();
  }
  /// Normalised to [0, 360): an authored 360 reads 0.
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e);
  Quat localRotation() const { return quatFromEuler(localEuler_); }
  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  /// World z rotation in degrees and world scale (the product of the scales up the parents).
  float worldRotationZ() const;
  Vec2 worldScale() const;
  /// Local point of this object to world, and back.
  Vec2 localToWorld(Vec2 p) const;
  Vec2 worldToLocal(Vec2 p) const;

  // Components.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removing_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> r;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removing_) r.push_back(t);
    return r;
  }
  template <class T>
  T* getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
  }
  /// Adds a component of a registered type; its handlers run now when the object is active.
  template <class T>
  T* add() {
    return static_cast<T*>(addByType(typeInfoOf<T>()));
  }
  Component* addByType(const TypeInfo* type);
  Component* getByType(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Removes the component at the end of the frame; it gets no further handlers.
  void removeComponent(Component* c);

  /// Calls a method by name on every component of this object that has it, active or not.
  /// With required set and no receiver, writes an error line to the debug log. A message the world's
  /// hold takes (World::setMessageHold) is not delivered here, and counts as received.
  bool sendMessage(const std::string& method, const Arg& arg = {}, bool required = false);
  /// Whether some component of this object has the method.
  bool hasMethod(const std::string& method) const;

  /// Keep this object (and its children) when another scene loads.
  void keepAcrossScenes() { persistent_ = true; }
  bool persistent() const { return persistent_; }
  uint64_t creationSeq() const { return seq_; }
  const LayoutMarks& layout() const { return layout_; }

 private:
  friend class World;
  friend class Component;
  friend class SceneBuilder;
  explicit GameObject(World* w);
  bool deliver(const std::string& method, const Arg& arg, bool required);
  // Only objects that carry a collider, or hold one below them, can move what the pointer is over.
  void moved() const {
    if (carriesCollider_) pointerTargetEdited();
  }
  World* world_;
  std::string name_ = "GameObject";
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool inScene_ = false;
  bool removing_ = false;
  bool persistent_ = false;
  bool carriesCollider_ = false;  // set by the world with its collider list
  uint64_t seq_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPos_{}, localScale_{1, 1, 1}, localEuler_{};
  LayoutMarks layout_;
};

template <class T>
T* componentOf(GameObject* o) {
  return o ? o->get<T>() : nullptr;
}

}  // namespace eng
