// One registry per component type: its settings for the scene loader and its methods reachable by name.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/EnumValues.h"
#include "platform/core/HitField.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Texture.h"

namespace eng {

class Component;
class GameObject;
struct AudioClip;
struct ObjectTemplate;
struct TextAsset;
using AudioClipPtr = std::shared_ptr<AudioClip>;
using TemplatePtr = std::shared_ptr<const ObjectTemplate>;
using TextAssetPtr = std::shared_ptr<const TextAsset>;
using json = nlohmann::json;

/// The one argument a method reached by name may take.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>, SpritePtr,
                         TexturePtr, AudioClipPtr>;

std::string describeArg(const Arg& a);

/// What the scene loader offers a setting's reader: assets, deferred references, errors.
template <class T>
T* componentOf(GameObject* o);  // defined in Object.h
struct TypeInfo;
template <class T>
const TypeInfo* typeInfoOf();
/// The registered name of a component type, for messages ("component" when it has none).
const std::string& typeNameOf(const TypeInfo* t);

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Reports an error of the setting being read (the loader adds file and object path).
  virtual void error(const std::string& message) = 0;
  virtual SpritePtr sprite(const json& v) = 0;
  virtual TexturePtr texture(const std::string& path) = 0;
  virtual AudioClipPtr audio(const std::string& path) = 0;
  virtual TemplatePtr templ(const std::string& path) = 0;
  /// A text in the player's language (see AssetStore::text).
  virtual TextAssetPtr text(const std::string& path) = 0;
  /// Binds an object path once every object of the scene exists; bind returns false when the object
  /// lacks what the setting needs (the loader then reports `what`).
  virtual void deferRef(const std::string& path, std::function<bool(GameObject*)> bind,
                        const std::string& what) = 0;
  /// Reads an authored method argument (a number, flag, text, or {"object"|"sprite"|"texture"|"audio": ...}).
  virtual void readArg(const json& v, Arg& out) = 0;
};

// ---- Setting codecs: how a JSON value becomes a field of a given type ----

template <class T, class = void>
struct Codec;

/// A whole number of a JSON value, when it has one that fits in 64 bits.
bool wholeNumber(const json& v, int64_t& out);

template <>
struct Codec<int> {
  static constexpr const char* name = "integer";
  static void read(const json& v, int& out, LoadContext& c) {
    int64_t n = 0;
    if (!wholeNumber(v, n)) return c.error("expected an integer");
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return c.error("the integer " + v.dump() + " is out of range");
    out = static_cast<int>(n);
  }
};
template <>
struct Codec<float> {
  static constexpr const char* name = "number";
  static void read(const json& v, float& out, LoadContext& c) {
    if (!v.is_number()) return c.error("expected a number");
    out = v.get<float>();
  }
};
template <>
struct Codec<double> {
  static void read(const json& v, double& out, LoadContext& c) {
    if (!v.is_number()) return c.error("expected a number");
    out = v.get<double>();
  }
};
template <>
struct Codec<bool> {
  static void read(const json& v, bool& out, LoadContext& c) {
    if (!v.is_boolean()) return c.error("expected true or false");
    out = v.get<bool>();
  }
};
template <>
struct Codec<std::string> {
  static void read(const json& v, std::string& out, LoadContext& c) {
    if (!v.is_string()) return c.error("expected a text");
    out = v.get<std::string>();
  }
};
template <>
struct Codec<Vec3> {
  static void read(const json& v, Vec3& out, LoadContext& c) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return c.error("expected [x, y] or [x, y, z]");
    for (auto& e : v)
      if (!e.is_number()) return c.error("expected numbers in [x, y, z]");
    out = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
  }
};
template <>
struct Codec<Vec2> {
  static void read(const json& v, Vec2& out, LoadContext& c) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      return c.error("expected [x, y]");
    out = {v[0].get<float>(), v[1].get<float>()};
  }
};
template <class T>
struct Codec<HitField<T>> {
  static void read(const json& v, HitField<T>& out, LoadContext& c) {
    T value = out;
    Codec<T>::read(v, value, c);
    out = value;
  }
};
template <>
struct Codec<Color> {
  static void read(const json& v, Color& out, LoadContext& c) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return c.error("expected [r, g, b] or [r, g, b, a]");
    for (auto& e : v)
      if (!e.is_number()) return c.error("expected numbers in [r, g, b, a]");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
  }
};
/// An enumeration takes only the values its declaration names.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const json& v, E& out, LoadContext& c) {
    const auto& values = enumValues<E>();
    int64_t n = 0;
    bool whole = wholeNumber(v, n);
    for (const EnumValue& e : values)
      if (whole && e.value == n) return void(out = static_cast<E>(n));
    c.error((whole ? std::to_string(n) + " is not a value of the enumeration" : std::string("expected an integer")) +
            ": one of " + describeEnumValues(values));
  }
};
template <>
struct Codec<SpritePtr> {
  static void read(const json& v, SpritePtr& out, LoadContext& c) {
    if (v.is_null()) return void(out = nullptr);
    out = c.sprite(v);
  }
};
/// A setting named by a path (or null), loaded through one of the loader's asset calls.
template <class P, P (LoadContext::*Load)(const std::string&), const char* What>
struct PathCodec {
  static void read(const json& v, P& out, LoadContext& c) {
    if (v.is_null()) return void(out = nullptr);
    if (!v.is_string()) return c.error(std::string("expected ") + What);
    out = (c.*Load)(v.get<std::string>());
  }
};
inline constexpr char kAssetPath[] = "an asset path";
inline constexpr char kTemplatePath[] = "a template path";
inline constexpr char kTextPath[] = "a text asset path";
template <>
struct Codec<TexturePtr> : PathCodec<TexturePtr, &LoadContext::texture, kAssetPath> {};
template <>
struct Codec<AudioClipPtr> : PathCodec<AudioClipPtr, &LoadContext::audio, kAssetPath> {};
template <>
struct Codec<TemplatePtr> : PathCodec<TemplatePtr, &LoadContext::templ, kTemplatePath> {};
template <>
struct Codec<TextAssetPtr> : PathCodec<TextAssetPtr, &LoadContext::text, kTextPath> {};
template <class T>
struct Codec<Ref<T>> {
  static void read(const json& v, Ref<T>& out, LoadContext& c) {
    out.reset();
    if (v.is_null()) return;
    if (!v.is_string()) return c.error("expected an object path or null");
    Ref<T>* slot = &out;
    c.deferRef(
        v.get<std::string>(),
        [slot](GameObject* o) {
          if constexpr (std::is_same_v<T, GameObject>) {
            *slot = Ref<T>(o);
            return true;
          } else {
            T* comp = componentOf<T>(o);
            *slot = Ref<T>(comp);
            return comp != nullptr;
          }
        },
        std::is_same_v<T, GameObject> ? std::string("object") : typeNameOf(typeInfoOf<T>()));
  }
};
template <class T>
struct Codec<std::vector<T>> {
  static void read(const json& v, std::vector<T>& out, LoadContext& c) {
    if (!v.is_array()) return c.error("expected a list");
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) Codec<T>::read(v[i], out[i], c);
  }
};
template <>
struct Codec<Arg> {
  static void read(const json& v, Arg& out, LoadContext& c) { c.readArg(v, out); }
};

// ---- Method arguments ----

template <class A>
bool argAs(const Arg& a, A& out);
template <> bool argAs<int>(const Arg&, int&);
template <> bool argAs<float>(const Arg&, float&);
template <> bool argAs<bool>(const Arg&, bool&);
template <> bool argAs<std::string>(const Arg&, std::string&);
template <> bool argAs<GameObject*>(const Arg&, GameObject*&);
template <> bool argAs<Ref<GameObject>>(const Arg&, Ref<GameObject>&);
template <> bool argAs<SpritePtr>(const Arg&, SpritePtr&);
template <> bool argAs<TexturePtr>(const Arg&, TexturePtr&);
template <> bool argAs<AudioClipPtr>(const Arg&, AudioClipPtr&);

/// A method's declared argument kind, for authored-call checks.
enum class ArgKind { None, Int, Float, Bool, Text, Object, Sprite, Texture, Audio };

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const json&, LoadContext&)> read;
};

struct MethodInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  /// Returns false when the argument does not convert to the method's parameter.
  std::function<bool(Component&, const Arg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::map<std::string, MethodInfo> methods;
  /// Authoring checks beyond the settings' own types, run by `game --check-scene` on the loaded
  /// scene (never when the game plays); each problem is one message.
  std::function<void(const Component&, std::vector<std::string>&)> validate;
  const FieldInfo* field(const std::string& n) const;
  const MethodInfo* method(const std::string& n) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  /// A setting read from the scene file by this name.
  template <class F>
  TypeBuilder& field(const char* name, F T::*member) {
    t_.fields.push_back({name, [member](Component& c, const json& v, LoadContext& ctx) {
                           Codec<F>::read(v, static_cast<T&>(c).*member, ctx);
                         }});
    return *this;
  }
  /// A setting with a reader of its own (for structured settings such as animation clips).
  TypeBuilder& custom(const char* name, std::function<void(T&, const json&, LoadContext&)> read) {
    t_.fields.push_back({name, [read](Component& c, const json& v, LoadContext& ctx) {
                           read(static_cast<T&>(c), v, ctx);
                         }});
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)()) {
    t_.methods[name] = {name, ArgKind::None, [fn](Component& c, const Arg&) {
                          (static_cast<T&>(c).*fn)();
                          return true;
                        }};
    return *this;
  }
  template <class A>
  TypeBuilder& method(const char* name, void (T::*fn)(A)) {
    using P = std::remove_cvref_t<A>;
    t_.methods[name] = {name, kindOf<P>(), [fn](Component& c, const Arg& a) {
                          P v{};
                          if (!argAs<P>(a, v)) return false;
                          (static_cast<T&>(c).*fn)(v);
                          return true;
                        }};
    return *this;
  }
  /// An authoring check of a loaded component (see TypeInfo::validate).
  TypeBuilder& validate(std::function<void(const T&, std::vector<std::string>&)> check) {
    t_.validate = [check](const Component& c, std::vector<std::string>& out) {
      check(static_cast<const T&>(c), out);
    };
    return *this;
  }
  /// Inherits the settings and methods of a registered base type.
  template <class B>
  TypeBuilder& base();

 private:
  template <class P>
  static ArgKind kindOf() {
    if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, std::string>) return ArgKind::Text;
    else if constexpr (std::is_same_v<P, GameObject*> || std::is_same_v<P, Ref<GameObject>>) return ArgKind::Object;
    else if constexpr (std::is_same_v<P, SpritePtr>) return ArgKind::Sprite;
    else if constexpr (std::is_same_v<P, TexturePtr>) return ArgKind::Texture;
    else if constexpr (std::is_same_v<P, AudioClipPtr>) return ArgKind::Audio;
    else static_assert(sizeof(P) == 0, "unsupported method argument type");
  }
  TypeInfo& t_;
};

class Registry {
 public:
  using Builder = std::function<void(TypeInfo&)>;
  /// Called by static registrars before main; builders run on first lookup.
  static void add(const char* name, std::type_index type, std::function<std::unique_ptr<Component>()> make,
                  Builder build, std::type_index base);
  static const TypeInfo* byName(const std::string& name);
  static const TypeInfo* byType(std::type_index t);
  static std::vector<std::string> names();
};

template <class T>
const TypeInfo* typeInfoOf() {
  static const TypeInfo* t = Registry::byType(typeid(T));
  return t;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
  const TypeInfo* b = Registry::byType(typeid(B));
  if (b) {
    for (auto& f : b->fields) t_.fields.push_back(f);
    for (auto& [n, m] : b->methods) t_.methods.emplace(n, m);
  }
  return *this;
}

template <class T, class Base = void>
struct Registrar {
  Registrar(const char* name, void (*build)(TypeBuilder<T>&)) {
    Registry::add(
        name, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
        [build](TypeInfo& t) {
          TypeBuilder<T> b(t);
          if constexpr (!std::is_void_v<Base>) b.template base<Base>();
          build(b);
        },
        typeid(Base));
  }
};

}  // namespace eng

/// Registers a component class under its own name: `ENG_COMPONENT(DropItem) { b.field(...); }`.
#define ENG_COMPONENT(T)                                                        \
  static void engRegister_##T(::eng::TypeBuilder<T>& b);                        \
  static const ::eng::Registrar<T> engRegistrar_##T(#T, &engRegister_##T);      \
  static void engRegister_##T([[maybe_unused]] ::eng::TypeBuilder<T>& b)

/// The same for a class that inherits the settings and methods of a registered base class.
#define ENG_COMPONENT_BASE(T, B)                                                \
  static void engRegister_##T(::eng::TypeBuilder<T>& b);                        \
  static const ::eng::Registrar<T, B> engRegistrar_##T(#T, &engRegister_##T);   \
  static void engRegister_##T([[maybe_unused]] ::eng::TypeBuilder<T>& b)
