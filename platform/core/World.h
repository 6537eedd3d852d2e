// The world: owns the scene objects and runs the frame in one fixed order (see step()).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Contacts.h"
#include "platform/core/Object.h"
#include "platform/core/BuiltinComponents.h"
#include "platform/core/Tween.h"
#include "platform/core/Tweens.h"

namespace eng {

/// This frame's primary pointer (first touch or left mouse button) and keys, filled by the device
/// layer or the test harness before step().
struct InputState {
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  bool down = false;      // held at the end of this frame's input
  bool touch = false;     // the pointer is a finger (enter at press, exit at release)
  Vec2 screenPos;         // pixels, y down; known between presses too
  bool back = false;      // Android back key or Escape, this frame
};

/// Geometry of colliders, provided by the physics module.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  virtual bool containsPoint(const Collider2D& c, Vec2 worldPoint) = 0;
  virtual bool overlaps(const Collider2D& a, const Collider2D& b) = 0;
  /// Sets `out` to the overlapping pairs (i < j, sorted) among the given enabled colliders. `out` is the
  /// caller's, kept between steps so that a settled scene allocates nothing.
  virtual void overlappingPairs(const std::vector<Collider2D*>& colliders,
                                std::vector<std::pair<int, int>>& out) = 0;
};

struct PlayRecord;

/// Told of every play of the backend it listens to, as the play is asked for: tests and tools watch the
/// sounds this way, since no backend keeps a history of its own.
class PlayListener {
 public:
  virtual ~PlayListener() = default;
  virtual void played(const PlayRecord& play) = 0;
};

/// Sound output, provided by the device layer. Core's own SilentAudio serves headless runs and tests.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// From now on, tells `listener` of every play (null: no one). It must stay until it is taken off.
  void setPlayListener(PlayListener* listener) { listener_ = listener; }
  virtual void play(AudioSource& s, float delay) = 0;
  virtual void stop(AudioSource& s) = 0;
  virtual bool isPlaying(const AudioSource& s) const = 0;
  virtual void setPaused(bool paused) = 0;
  virtual void sourceRemoved(AudioSource& s) = 0;
  /// Once a frame, on unscaled time.
  virtual void update(double unscaledTime) = 0;

 protected:
  /// What every play() does first: tells the listener, if there is one, of the play of `s` asked for at
  /// `unscaledTime`.
  void notePlay(const AudioSource& s, double unscaledTime, float delay);

 private:
  PlayListener* listener_ = nullptr;
};

/// A text file read in the player's language (AssetStore::text).
struct TextAsset {
  std::string path;      // as authored: "text/terms.txt"
  std::string language;  // the folder it was read from: "en"
  std::string text;
};

/// A loaded template (the parsed description of one object tree).
struct ObjectTemplate {
  std::string file;
  json root;
};

/// Where scene files and assets come from.
class AssetStore {
 public:
  virtual ~AssetStore() = default;
  virtual std::string sceneFile(const std::string& sceneName) = 0;
  /// Each returns null and sets `error` when the asset cannot be had.
  virtual TexturePtr texture(const std::string& path, std::string& error) = 0;
  virtual SpritePtr sprite(const std::string& path, std::string& error) = 0;
  virtual AudioClipPtr audio(const std::string& path, std::string& error) = 0;
  virtual TemplatePtr templ(const std::string& path, std::string& error) = 0;
  /// A text a grown-up reads, in the player's language: "text/terms.txt" is read from
  /// "text/<language>/terms.txt" for the first of the store's languages that has it. None by default.
  virtual TextAssetPtr text(const std::string& path, std::string& error);
  /// Reads a file sceneFile() named (by default from the file system); false when it cannot.
  virtual bool readBytes(const std::string& file, std::string& out);
};

/// The object at "A/B/C" below the given roots, active or not.
GameObject* findByPath(const std::vector<GameObject*>& roots, const std::string& path);

/// One play of a source, as a test or a tool listening to the audio backend sees it.
struct PlayRecord {
  std::string object;
  std::string clip;
  double unscaledTime;
  float delay;
  bool loop;
};

/// Audio that only keeps time: a source plays for its clip's length (on unscaled time, held while
/// paused), and nothing is heard.
class SilentAudio : public AudioBackend {
 public:
  void play(AudioSource& s, float delay) override;
  void stop(AudioSource& s) override;
  bool isPlaying(const AudioSource& s) const override;
  void setPaused(bool paused) override { paused_ = paused; }
  void sourceRemoved(AudioSource& s) override;
  void update(double unscaledTime) override;

 private:
  struct Voice {
    double startsAt;   // unscaled time the sound becomes audible (play time + delay)
    double heard = 0;  // seconds played so far
    bool stopped = false;
  };
  std::map<const AudioSource*, Voice> voices_;
  double now_ = 0;
  bool paused_ = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The most recently created world (for the few run-wide handlers that have no component at hand).
  static World* current();

  /// One frame: game time; before-the-first-frame handlers; physics steps and overlap events;
  /// pointer events; every-frame handlers; tasks; timed calls; tweens and animations; removals and
  /// scene load. Drawing is the device layer's, after this returns.
  void step(float dt);
  static constexpr float kMaxDt = 1.0f / 3.0f;
  static constexpr float kPhysicsStep = 0.02f;
  /// How far short of its end game time may be when a delay counts as over: timed calls, tweens and
  /// physics steps all end in the first frame whose time is at or past start + duration - this.
  static constexpr double kTimeTolerance = 1e-6;

  // Time.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return dt_; }
  float unscaledDeltaTime() const { return unscaledDt_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  uint64_t frameCount() const { return frame_; }
  bool audioPaused() const { return audioPaused_; }
  void setAudioPaused(bool p);

  // Objects.
  /// A new active object in the scene, at the end of the roots or under `parent`.
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
  /// Removal at the end of the frame; until then the object is found but gets no handlers.
  void destroy(GameObject* o);
  void destroy(Component* c);
  /// Active objects only, scene order.
  GameObject* find(const std::string& name) const;
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  /// Any object (active or not) by path from the scene root: "Table/Item2".
  GameObject* findPath(const std::string& path) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// Every object in scene order (parents before children), active or not.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  size_t objectCount() const { return objects_.size(); }

  // Templates.
  /// A copy of the template at `position` with no rotation, or where the template stands.
  GameObject* spawn(const TemplatePtr& t, std::optional<Vec3> position = std::nullopt,
                    GameObject* parent = nullptr);
  /// As spawn(), but the template's errors (file, object path, field) go to `errors` instead of the log.
  GameObject* spawn(const TemplatePtr& t, std::vector<std::string>& errors);

  // Scenes.
  /// Takes effect at the end of the step; several requests in one step load the last once.
  void loadScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  const std::string& pendingScene() const { return pendingScene_; }
  /// Loads at once (start-up, tests). Returns the errors; on any error nothing changes.
  std::vector<std::string> loadSceneNow(const std::string& name);
  std::vector<std::string> loadSceneFile(const std::string& path, const std::string& name = "");
  /// Builds a scene from JSON text (tests). `file` names it in errors.
  std::vector<std::string> loadSceneJson(const std::string& text, const std::string& file,
                                         const std::string& name);
  /// Levels of objects a scene or template file may nest (a root and its children are two).
  static constexpr int kMaxSceneDepth = 64;

  // Tweens.
  void tween(Component* owner, GameObject* target, const TweenSpec& spec);
  void killTweens(GameObject* target);
  /// Only the tweens that `owner` started on `target`.
  void killTweens(Component* owner, GameObject* target);
  size_t tweenCount(const GameObject* target) const;

  // Input.
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 s) { screenSize_ = s; }
  Camera* mainCamera() const;
  /// The pointer's screen position through the main camera (z 0).
  Vec3 pointerWorld() const;
  Vec3 screenToWorld(Vec2 px) const;
  Vec2 worldToScreen(Vec3 w) const;
  /// The object that got this press (until release), for tests and the device layer.
  GameObject* pressedObject() const { return pressTarget_.get(); }
  /// What a press at this world point would reach now: the front-most object whose enabled collider
  /// holds it, and the control layer's button there (given that object; `blocker`, when asked, is the
  /// layer picture that takes the point).
  GameObject* frontmostAt(Vec2 p) const;
  UIButton* buttonAt(Vec2 p, GameObject* sceneHit, UIImage** blocker = nullptr) const;

  // Systems and services.
  void setPhysics(PhysicsBackend* p) { physics_ = p; }
  PhysicsBackend* physics() const { return physics_; }
  void setAudio(AudioBackend* a);
  AudioBackend& audio() { return *audio_; }
  SilentAudio& silentAudio() { return silent_; }
  void setAssets(AssetStore* a) { assets_ = a; }
  AssetStore* assets() const { return assets_; }
  template <class T>
  T* service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  void setService(T* s) {
    services_[typeid(T)] = s;
  }
  /// Called at the start of the task phase of every frame (the web client polls here).
  void addPoller(std::function<void()> fn) { pollers_.push_back(std::move(fn)); }

  /// Looks at every message sent by name (GameObject::sendMessage: buttons, presses, animation events)
  /// before it is delivered; returning true takes it, and it is not delivered. The runner holds a few
  /// this way until a grown-up agrees (quitting, the privacy notice's tick). Null: every message goes.
  using MessageHold = std::function<bool(GameObject& receiver, const std::string& method, const Arg& arg)>;
  void setMessageHold(MessageHold hold) { hold_ = std::move(hold); }
  /// Delivers a message as sendMessage() does, past the hold: one that was held and is now let through.
  bool sendPastHold(GameObject& receiver, const std::string& method, const Arg& arg = {});

  /// Forgets the collider's contacts on both sides, without an exit (it is disabled or going away);
  /// its next contact starts with an enter.
  void dropContacts(const Collider2D& c);

  // Used by components and the loader.
  void scheduleCall(Component* c, const std::string& method, double delay, double interval);
  void cancelCalls(Component* c, const std::string* method);
  bool hasCall(const Component* c, const std::string& method) const;
  void registerTasks(Component* c);
  uint64_t nextSeq() { return ++seq_; }
  void structureChanged() { ++structure_; }
  /// Every component in scene order (cached between structure changes).
  const std::vector<Component*>& componentsInOrder();
  /// Renderers and canvases in drawing order (lowest first).
  std::vector<Renderer*> drawOrder();

 private:
  GameObject* spawnFrom(const TemplatePtr& t, std::optional<Vec3> position, GameObject* parent,
                        std::vector<std::string>& errors);
  friend class GameObject;
  friend class Component;
  friend class SceneBuilder;
  friend class Contacts;

  struct TimedCall {
    Ref<Component> c;
    const Component* key;
    std::string method;
    double due;
    double interval;  // < 0: once
    uint64_t seq;
  };

  void attachRoot(GameObject* o, size_t index);
  void activateSubtree(GameObject* o);
  void deactivateSubtree(GameObject* o, bool root = true);
  void markRemoving(GameObject* o);
  void runStarts();
  void runPhysics();
  void physicsStep();
  void runPointer();
  void runUpdates();
  void runTasks();
  void runTimedCalls();
  void runTweens();
  void runAnimators(float dt);
  void endOfFrame();
  void processRemovals();
  void performSceneLoad();
  /// frontmostAt(p), tested again only when something it depends on changed since the last test.
  GameObject* pointerTarget(Vec2 p);
  void deliverPointer(GameObject* o, void (Component::*fn)());
  void deliverOverlap(Collider2D& self, Collider2D& other, int kind);
  static bool inContactPhase(const Collider2D* c);
  std::vector<std::string> installScene(std::vector<std::unique_ptr<GameObject>> staged,
                                        std::vector<GameObject*> stagedRoots, const std::string& name);
  GameObject* newObject();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<TimedCall> calls_;
  Tweens tweens_;
  std::vector<Component*> pendingStart_;
  std::vector<Ref<Component>> taskOwners_;
  Contacts contacts_;
  std::vector<std::function<void()>> pollers_;
  MessageHold hold_;
  std::map<std::type_index, void*> services_;
  std::vector<Component*> order_;
  // Typed views of order_, rebuilt with it.
  std::vector<Collider2D*> colliders_;
  std::vector<Animator*> animators_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<UIImage*> images_;
  void rebuildOrder();
  uint64_t orderVersion_ = ~0ull;
  uint64_t structure_ = 0;
  uint64_t seq_ = 0;
  uint64_t callSeq_ = 0;
  bool removalsPending_ = false;
  // Counts what can take a collider out of the contact phase (disable, deactivation, removal), so
  // that overlap delivery re-checks both sides only after one of them.
  uint64_t phaseChanges_ = 0;

  double time_ = 0, unscaledTime_ = 0, physicsAcc_ = 0;
  float dt_ = 0, unscaledDt_ = 0, timeScale_ = 1;
  uint64_t frame_ = 0;
  bool audioPaused_ = false;
  std::string sceneName_, pendingScene_;

  InputState input_;
  Vec2 screenSize_{1000, 600};
  Ref<GameObject> pressTarget_, hover_;
  struct HoverSeen {
    Vec2 point;
    uint64_t structure = 0, phase = 0, edits = 0;
    PhysicsBackend* physics = nullptr;
    Ref<GameObject> hit;
    bool valid = false;
  } hoverSeen_;
  Ref<UIButton> pressButton_;

  PhysicsBackend* physics_ = nullptr;
  SilentAudio silent_;
  AudioBackend* audio_ = &silent_;
  AssetStore* assets_ = nullptr;
};

}  // namespace eng
