// Scene and template files: JSON object trees bound to components through the registry.
#include <algorithm>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

/// Builds object trees into a staging area; nothing reaches the world unless the whole file is good.
class SceneBuilder : public LoadContext {
 public:
  SceneBuilder(World& w, std::string file) : w_(w), file_(std::move(file)) {}

  // An empty list is the only sign of success. build can return an object although some of its
  // settings failed, so callers check this list before they use the tree.
  std::vector<std::string> errors;
  // Owns each object of the tree in one flat list, children included; parent_, children_ and roots
  // only point into it. If the load fails, the builder's destruction frees them all.
  std::vector<std::unique_ptr<GameObject>> staged;
  // Filled by the caller after each top-level build, and needed before resolve, because staged
  // paths are searched from these roots.
  std::vector<GameObject*> roots;

  /// One object and its children. Each object's path is made once, here, and handed down.
  GameObject* build(const json& d, GameObject* parent, const std::string& parentPath = "", int depth = 1) {
    // The name is not known yet, so errors use a placeholder: a nameless child of Table is
    // reported at "Table/(object)".
    where_ = parentPath.empty() ? "(object)" : parentPath + "/(object)";
    field_.clear();
    if (!d.is_object()) {
      fail("an object must be a JSON object");
      return nullptr;
    }
    auto o = std::unique_ptr<GameObject>(new GameObject(&w_));
    GameObject* raw = o.get();
    // Staged before any check can return, so an object that turns out to have no name still has an
    // owner.
    staged.push_back(std::move(o));
    if (!d.contains("name") || !d["name"].is_string()) {
      field_ = "name";
      fail("every object needs a text \"name\"");
      return nullptr;
    }
    raw->name_ = d["name"].get<std::string>();
    raw->parent_ = parent;
    if (parent) parent->children_.push_back(raw);
    const std::string path = parent ? parentPath + "/" + raw->name_ : raw->name_;
    where_ = path;
    // A bad setting records an error and the loop goes on, so one load reports as many problems as
    // it can. nlohmann::json keeps object keys sorted, so settings are read in key order and not
    // in the order the file writes them.
    for (auto& [key, v] : d.items()) {
      field_ = key;
      if (key == "name") continue;
      if (key == "tag") {
        if (!v.is_string()) fail("expected a text");
        else raw->tag_ = v.get<std::string>();
      } else if (key == "active") {
        // Written straight to the field and not through setActive, since no handler may run while
        // the object is only staged.
        if (!v.is_boolean()) fail("expected true or false");
        else raw->active_ = v.get<bool>();
      } else if (key == "persistent") {
        if (!v.is_boolean()) fail("expected true or false");
        else raw->persistent_ = v.get<bool>();
      } else if (key == "position") {
        Codec<Vec3>::read(v, raw->localPos_, *this);
      } else if (key == "scale") {
        Codec<Vec3>::read(v, raw->localScale_, *this);
        // The Vec3 codec fills a missing z with 0, which suits a position but would flatten a
        // scale: [2, 3] reads as (2, 3, 0) and becomes (2, 3, 1) here.
        if (v.is_array() && v.size() == 2) raw->localScale_.z = 1;
      } else if (key == "rotation") {
        // A plain number turns the object about z only, so 90 means (0, 0, 90). The setter is used
        // rather than the field so that the angles are normalised to [0, 360).
        Vec3 e{};
        if (v.is_number()) e.z = v.get<float>();
        else Codec<Vec3>::read(v, e, *this);
        raw->setLocalEuler(e);
      } else if (key == "components") {
        if (!v.is_array()) fail("expected a list of components");
        else
          for (auto& c : v) addComponent(raw, path, c);
      } else if (key == "layout") {
        readLayout(v, raw->layout_);
      } else if (key == "children") {
        // built below, after this object's own settings
      } else if (key != "comment") {
        fail("unknown field");
      }
    }
    // Children wait until all keys of this object are read, because the recursive calls overwrite
    // where_ and field_, which the errors above rely on. Its components therefore also draw their
    // sequence numbers before those of its children.
    if (d.contains("children")) {
      const json& kids = d["children"];
      where_ = path;
      field_ = "children";
      if (!kids.is_array()) {
        // A top-level object has depth 1, so objects may sit at depth kMaxSceneDepth but may not
        // have children there. An empty list is accepted at that depth.
        fail("expected a list of objects");
      } else if (!kids.empty() && depth >= World::kMaxSceneDepth) {
        // Far beyond any authored scene; the runtime walks trees recursively.
        fail("objects nested deeper than " + std::to_string(World::kMaxSceneDepth) + " levels");
      } else {
        // The result can be ignored: a child that fails has recorded an error, and that alone
        // rejects the whole tree.
        for (auto& c : kids) build(c, raw, path, depth + 1);
      }
    }
    return raw;
  }

  /// {"roles": ["watch", "live", "hud", "cover", "modal"], "character": "puppy", "copies": true}
  void readLayout(const json& v, LayoutMarks& out) {
    static const std::pair<const char*, LayoutMarks::Role> kRoles[] = {
        {"watch", LayoutMarks::Watch}, {"live", LayoutMarks::Live}, {"hud", LayoutMarks::Hud},
        {"cover", LayoutMarks::Cover}, {"modal", LayoutMarks::Modal}};
    if (!v.is_object()) return fail("expected {\"roles\": [...], \"character\": text, \"copies\": flag}");
    for (auto& [k, f] : v.items()) {
      field_ = "layout." + k;
      if (k == "roles") {
        if (!f.is_array()) {
          fail("expected a list of roles");
          continue;
        }
        // Roles add up as bits, so "watch" and "hud" give 1 | 4 = 5 and a repeated role changes
        // nothing. An entry that is not a string matches no role and is reported like an unknown
        // one.
        for (auto& r : f) {
          auto it = std::find_if(std::begin(kRoles), std::end(kRoles),
                                 [&](auto& kr) { return r.is_string() && r.get<std::string>() == kr.first; });
          if (it == std::end(kRoles)) fail(r.dump() + " is not a role: one of watch, live, hud, cover, modal");
          else out.roles |= it->second;
        }
      } else if (k == "character") {
        if (!f.is_string() || f.get<std::string>().empty()) fail("expected a name");
        else out.character = f.get<std::string>();
      } else if (k == "copies") {
        if (!f.is_boolean()) fail("expected true or false");
        else out.copies = f.get<bool>();
      } else {
        fail("unknown field");
      }
    }
  }

  void addComponent(GameObject* o, const std::string& path, const json& c) {
    where_ = path;
    field_ = "components";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      fail("a component needs a text \"type\"");
      return;
    }
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* t = Registry::byName(typeName);
    if (!t || !t->make) {
      field_ = "type";
      fail("unknown component type \"" + typeName + "\"");
      return;
    }
    auto comp = t->make();
    // Owner and type are set before any setting is read, because a custom reader may call
    // gameObject(), which dereferences owner_.
    comp->owner_ = o;
    comp->type_ = t;
    comp->seq_ = w_.nextSeq();
    // Stays valid after the move below, since only the owning pointer moves. Deferred references
    // keep addresses inside this component until resolve, so it must not be replaced before then.
    Component* raw = comp.get();
    o->components_.push_back(std::move(comp));
    for (auto& [key, v] : c.items()) {
      if (key == "type" || key == "comment") continue;
      field_ = typeName + "." + key;
      if (key == "enabled") {
        // Sets the flag without setEnabled, so reading the file runs no enable or disable handler.
        if (!v.is_boolean()) fail("expected true or false");
        else raw->enabled_ = v.get<bool>();
        continue;
      }
      const FieldInfo* f = t->field(key);
      if (!f) {
        fail("unknown field");
        continue;
      }
      f->read(*raw, v, *this);
    }
  }

  /// Binds references once every object exists: first within the built tree, then the live scene.
  void resolve() {
    for (auto& fx : fixes_) {
      // Restores the place noted when the reference was read, so an error here names the setting
      // and not whatever was read last.
      where_ = fx.where;
      field_ = fx.field;
      // The built tree is searched first, so a spawned template binds to its own parts even when a
      // live object has the same path.
      GameObject* o = findStaged(fx.path);
      if (!o) o = w_.findPath(fx.path);
      if (!o) {
        fail("reference \"" + fx.path + "\" resolves to nothing");
        continue;
      }
      // The object exists but lacks the component type the setting wants; the Ref codec has then
      // left the setting empty.
      if (!fx.bind(o)) fail("\"" + fx.path + "\" has no " + fx.what);
    }
  }

  // LoadContext
  void error(const std::string& message) override { fail(message); }

  SpritePtr sprite(const json& v) override {
    AssetStore* a = w_.assets();
    std::string path;
    if (v.is_string()) {
      path = v.get<std::string>();
    } else if (v.is_object() && v.contains("texture") && v["texture"].is_string()) {
      path = v["texture"].get<std::string>();
    } else {
      fail("expected a sprite: an asset path or {\"texture\", \"rect\", \"pivot\", \"ppu\"}");
      return nullptr;
    }
    if (!a) {
      fail("no asset store to load \"" + path + "\"");
      return nullptr;
    }
    std::string err;
    // A plain path takes the store's own sprite. The object form goes on below to cut a sprite out
    // of a texture, with any omitted field at its default.
    if (v.is_string()) {
      SpritePtr s = a->sprite(path, err);
      if (!s) fail(err);
      return s;
    }
    TexturePtr t = a->texture(path, err);
    if (!t) {
      fail(err);
      return nullptr;
    }
    // Defaults when the fields are left out: the whole picture, its centre as pivot, and 100 for
    // ppu.
    IntRect r{0, 0, t->width(), t->height()};
    Vec2 pivot{0.5f, 0.5f};
    float ppu = 100;
    for (auto& [k, fv] : v.items()) {
      if (k == "texture") continue;
      if (k == "rect") {
        if (!fv.is_array() || fv.size() != 4) return fail("rect: expected [x, y, w, h]"), nullptr;
        for (auto& e : fv)
          if (!e.is_number_integer()) return fail("rect: expected integers"), nullptr;
        r = {fv[0].get<int>(), fv[1].get<int>(), fv[2].get<int>(), fv[3].get<int>()};
        // The edges may touch the picture's border: in a 64 by 64 texture [32, 0, 32, 64] passes,
        // as 32 + 32 = 64, while [40, 0, 32, 64] fails with 72.
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > t->width() || r.y + r.h > t->height())
          return fail("rect lies outside the picture"), nullptr;
      } else if (k == "pivot") {
        Codec<Vec2>::read(fv, pivot, *this);
      } else if (k == "ppu") {
        if (!fv.is_number() || fv.get<float>() <= 0) return fail("ppu: expected a number above 0"), nullptr;
        ppu = fv.get<float>();
      } else {
        return fail("unknown sprite field \"" + k + "\""), nullptr;
      }
    }
    auto s = Sprite::create(t, r, pivot, ppu);
    s->name = path;
    return s;
  }
  TexturePtr texture(const std::string& path) override {
    // The type is given explicitly because a lambda does not let the compiler deduce P through
    // std::function.
    return asset<TexturePtr>(path, [&](AssetStore& a, std::string& e) { return a.texture(path, e); });
  }
  AudioClipPtr audio(const std::string& path) override {
    return asset<AudioClipPtr>(path, [&](AssetStore& a, std::string& e) { return a.audio(path, e); });
  }
  TemplatePtr templ(const std::string& path) override {
    return asset<TemplatePtr>(path, [&](AssetStore& a, std::string& e) { return a.templ(path, e); });
  }
  TextAssetPtr text(const std::string& path) override {
    return asset<TextAssetPtr>(path, [&](AssetStore& a, std::string& e) { return a.text(path, e); });
  }
  void deferRef(const std::string& path, std::function<bool(GameObject*)> bind, const std::string& what) override {
    // where_ and field_ are copied now, as both will have moved on by the time resolve runs.
    fixes_.push_back({path, std::move(bind), what, where_, field_});
  }
  void readArg(const json& v, Arg& out) override {
    if (v.is_null()) out = std::monostate{};
    else if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer()) out = v.get<int>();
    else if (v.is_number()) out = v.get<float>();
    else if (v.is_string()) out = v.get<std::string>();
    else if (v.is_object() && v.size() == 1) {
      auto it = v.begin();
      if (!it.value().is_string()) return fail("argument: expected {\"object\"|\"sprite\"|\"texture\"|\"audio\": path}");
      std::string p = it.value().get<std::string>();
      if (it.key() == "object") {
        // The argument must stay at this address until resolve fills it. That is why the list
        // codec resizes its vector before it reads the elements.
        Arg* slot = &out;
        deferRef(
            p,
            [slot](GameObject* o) {
              *slot = Ref<GameObject>(o);
              return true;
            },
            "object");
      } else if (it.key() == "sprite") out = sprite(it.value());
      else if (it.key() == "texture") out = texture(p);
      else if (it.key() == "audio") out = audio(p);
      else fail("argument: unknown kind \"" + it.key() + "\"");
    } else {
      fail("argument: expected a number, flag, text or {\"object\"|\"sprite\"|\"texture\"|\"audio\": path}");
    }
  }

 private:
  struct Fix {
    std::string path;
    std::function<bool(GameObject*)> bind;
    std::string what, where, field;
  };

  template <class P>
  P asset(const std::string& path, const std::function<P(AssetStore&, std::string&)>& get) {
    AssetStore* a = w_.assets();
    if (!a) {
      fail("no asset store to load \"" + path + "\"");
      return nullptr;
    }
    std::string err;
    P p = get(*a, err);
    // A failed load always leaves a message, even when the store gave none, because a null result
    // alone would not reject the file.
    if (!p) fail(err.empty() ? "cannot load \"" + path + "\"" : err);
    return p;
  }

  GameObject* findStaged(const std::string& path) const { return findByPath(roots, path); }

  // Joins file, object, setting and message, as in "a.json: Table/Item2: layout.roles: expected a
  // list of roles". It only records and does not throw, so the caller must return or continue
  // itself.
  void fail(const std::string& msg) {
    std::string e = file_ + ": " + where_;
    if (!field_.empty()) e += ": " + field_;
    errors.push_back(e + ": " + msg);
  }

  World& w_;
  std::string file_;
  std::string where_, field_;
  std::vector<Fix> fixes_;
};

std::vector<std::string> World::loadSceneNow(const std::string& name) {
  if (!assets_) return {"scene \"" + name + "\": no asset store"};
  std::string file = assets_->sceneFile(name);
  if (file.empty()) return {"scene \"" + name + "\": no scene file scenes/" + name + ".json"};
  return loadSceneFile(file, name);
}

std::vector<std::string> World::loadSceneFile(const std::string& path, const std::string& name) {
  std::string text;
  // Without an asset store the path is read as an ordinary file, so a scene file can be loaded by
  // path with no store set.
  if (!(assets_ ? assets_->readBytes(path, text) : readFile(path, text))) return {path + ": cannot read the file"};
  std::string n = name;
  if (n.empty()) {
    auto slash = path.find_last_of('/');
    // Derives the scene name from the path: "scenes/Intro.json" gives "Intro.json" and then
    // "Intro". A path without a slash is used from its start.
    n = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (n.size() > 5 && n.substr(n.size() - 5) == ".json") n.resize(n.size() - 5);
  }
  return loadSceneJson(text, path, n);
}

std::vector<std::string> World::loadSceneJson(const std::string& text, const std::string& file,
                                              const std::string& name) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    return {file + ": malformed JSON: " + e.what()};
  }
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    return {file + ": a scene file holds {\"objects\": [ ... ]}"};
  for (auto& [k, v] : j.items())
    if (k != "objects" && k != "comment" && k != "scene") return {file + ": unknown top-level field \"" + k + "\""};
  SceneBuilder b(*this, file);
  // Goes on after a bad object so that the errors of all top-level objects are gathered in one
  // pass.
  for (auto& o : j["objects"])
    if (GameObject* r = b.build(o, nullptr)) b.roots.push_back(r);
  // Skipped after errors, since objects that failed to build would make sound references look
  // broken.
  if (b.errors.empty()) b.resolve();
  // Returns before installScene, so a bad file leaves the running scene as it was.
  if (!b.errors.empty()) return b.errors;
  return installScene(std::move(b.staged), std::move(b.roots), name);
}

std::vector<std::string> World::installScene(std::vector<std::unique_ptr<GameObject>> staged,
                                             std::vector<GameObject*> stagedRoots, const std::string& name) {
  // The old scene goes first (its handlers run), then the new one comes in and wakes up.
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (!r->persistent_) destroy(r);
  processRemovals();
  // Contacts and pointer state may refer to objects just removed. They are dropped for persistent
  // objects too, so a press begun before the load is not carried into the new scene.
  contacts_.clear();
  pressTarget_.reset();
  hover_.reset();
  pressButton_.reset();
  // Only ownership moves here; the objects stay where they are, so the root, parent and child
  // pointers remain valid.
  for (auto& o : staged) objects_.push_back(std::move(o));
  for (GameObject* r : stagedRoots) {
    r->inScene_ = true;
    roots_.push_back(r);
  }
  sceneName_ = name;
  structureChanged();
  // Starts only after every root is linked, so a handler of the first root can already find the
  // last. The check passes over a root that an earlier handler has marked for removal.
  for (GameObject* r : stagedRoots)
    if (!r->removing_) activateSubtree(r);
  return {};
}

GameObject* World::spawn(const TemplatePtr& t, std::optional<Vec3> position, GameObject* parent) {
  std::vector<std::string> errors;
  GameObject* root = spawnFrom(t, position, parent, errors);
  // This overload has no way to hand errors back, so they go to the log and the caller sees only
  // null.
  for (auto& e : errors) Log::line(e);
  return root;
}

GameObject* World::spawn(const TemplatePtr& t, std::vector<std::string>& errors) {
  return spawnFrom(t, std::nullopt, nullptr, errors);
}

GameObject* World::spawnFrom(const TemplatePtr& t, std::optional<Vec3> position, GameObject* parent,
                             std::vector<std::string>& errors) {
  // A null template yields null without an error message, so an unset template setting spawns
  // nothing and logs nothing.
  if (!t) return nullptr;
  SceneBuilder b(*this, t->file);
  // Built without the parent, which is linked only after success: a failed template leaves the
  // parent's child list untouched, and paths inside the template start at its own root.
  GameObject* root = b.build(t->root, nullptr);
  if (root) b.roots.push_back(root);
  if (b.errors.empty()) b.resolve();
  if (!b.errors.empty() || !root) {
    errors.insert(errors.end(), b.errors.begin(), b.errors.end());
    return nullptr;
  }
  for (auto& o : b.staged) objects_.push_back(std::move(o));
  if (parent) {
    // Linked by hand and not through setParent, whose default would keep the world position; this
    // way the template's local position counts relative to the parent.
    root->parent_ = parent;
    parent->children_.push_back(root);
  } else {
    root->inScene_ = true;
    roots_.push_back(root);
  }
  // The position is in world space, so it is applied after the parent is linked and before
  // activation, when creation handlers may read it. Giving one also clears the root's authored
  // rotation; without one, both stay as the template has them.
  if (position) {
    root->setLocalEuler({0, 0, 0});
    root->setWorldPosition(*position);
  }
  structureChanged();
  // Under an inactive parent nothing is activated here, and the new object stays dormant.
  if (root->activeInScene()) activateSubtree(root);
  return root;
}

}  // namespace eng
