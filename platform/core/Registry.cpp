/*
 * Keeps a table of component types by name, with an index from C++ type to that name, and converts
 * the variant arguments of methods called by name. Registrars fill both maps through add; a lookup
 * by type goes on through the name, and the first lookup of an entry runs its builder, which fills
 * in fields and methods. Callers get pointers into the table, which stay valid because map nodes
 * don't move and no entry is erased.
 */
#include "platform/core/Registry.h"

#include "platform/core/Object.h"

namespace eng {

namespace {
struct Entry {
  TypeInfo info;
  Registry::Builder build;
  std::type_index base = typeid(void);
  bool built = false;
};
struct Tables {
  std::map<std::string, Entry> byName;
  std::map<std::type_index, std::string> names;
};
// A function-local static exists from the first call on, so registrars in other source files can
// add types during static initialisation, whatever order they run in.
Tables& tables() {
  static Tables t;
  return t;
}
const TypeInfo* ensureBuilt(Entry& e) {
  if (!e.built) {
    // Set before the builder runs, so a lookup of the same type from inside it returns the partly
    // filled info instead of recursing. A derived type's builder looks up its base and so builds
    // that first.
    e.built = true;
    if (e.build) e.build(e.info);
  }
  return &e.info;
}
}  // namespace

void Registry::add(const char* name, std::type_index type, std::function<std::unique_ptr<Component>()> make,
                   Builder build, std::type_index base) {
  auto& t = tables();
  Entry& e = t.byName[name];
  e.info.name = name;
  e.info.type = type;
  e.info.make = std::move(make);
  e.build = std::move(build);
  e.base = base;
  // A type already in the index keeps its first name.
  t.names.emplace(type, name);
}

const TypeInfo* Registry::byName(const std::string& name) {
  auto& t = tables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : ensureBuilt(it->second);
}

const TypeInfo* Registry::byType(std::type_index type) {
  auto& t = tables();
  auto it = t.names.find(type);
  return it == t.names.end() ? nullptr : byName(it->second);
}

std::vector<std::string> Registry::names() {
  std::vector<std::string> r;
  // Names come out in sorted map order, and no builder runs.
  for (auto& [n, e] : tables().byName) r.push_back(n);
  return r;
}

bool wholeNumber(const json& v, int64_t& out) {
  // Must come before the integer test, which also accepts unsigned values: 9223372036854775808
  // would pass there and wrap to a negative number.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  // Floating-point values are refused even without a fraction, such as 3.0.
  if (!v.is_number_integer()) return false;
  out = v.get<int64_t>();
  return true;
}

std::string describeEnumValues(const std::vector<EnumValue>& values) {
  std::string s;
  for (const EnumValue& e : values) {
    if (!s.empty()) s += ", ";
    s += std::to_string(e.value) + " (" + std::string(e.name) + ")";
  }
  return s.empty() ? "(none)" : s;
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(const std::string& n) const {
  auto it = methods.find(n);
  return it == methods.end() ? nullptr : &it->second;
}

const std::string& typeNameOf(const TypeInfo* t) {
  // Static because the caller receives a reference that must outlive this call.
  static const std::string fallback = "component";
  return t ? t->name : fallback;
}

std::string describeArg(const Arg& a) {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
    // A handle whose object has been removed tests false, so path() is not called on it.
    std::string operator()(const Ref<GameObject>& v) const { return v ? v->path() : "null object"; }
    std::string operator()(const SpritePtr& v) const { return v ? "sprite " + v->name : "null sprite"; }
    std::string operator()(const TexturePtr& v) const { return v ? "texture " + v->name() : "null texture"; }
    std::string operator()(const AudioClipPtr&) const { return "audio clip"; }
  };
  return std::visit(V{}, a);
}

// A float is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. A missing argument counts as 0; on
// a mismatch, out keeps its value.
template <>
bool argAs<int>(const Arg& a, int& out) {
  if (auto* i = std::get_if<int>(&a)) return out = *i, true;
  if (auto* f = std::get_if<float>(&a)) return out = static_cast<int>(*f), true;
  if (std::holds_alternative<std::monostate>(a)) return out = 0, true;
  return false;
}
template <>
bool argAs<float>(const Arg& a, float& out) {
  if (auto* f = std::get_if<float>(&a)) return out = *f, true;
  if (auto* i = std::get_if<int>(&a)) return out = static_cast<float>(*i), true;
  if (std::holds_alternative<std::monostate>(a)) return out = 0, true;
  return false;
}
// Any nonzero int is true, but a float is refused.
template <>
bool argAs<bool>(const Arg& a, bool& out) {
  if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
  if (auto* i = std::get_if<int>(&a)) return out = *i != 0, true;
  if (std::holds_alternative<std::monostate>(a)) return out = false, true;
  return false;
}
template <>
bool argAs<std::string>(const Arg& a, std::string& out) {
  if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
  if (std::holds_alternative<std::monostate>(a)) return out.clear(), true;
  return false;
}
template <>
bool argAs<GameObject*>(const Arg& a, GameObject*& out) {
  // A removed object still converts, as nullptr, so the called method has to expect null.
  if (auto* r = std::get_if<Ref<GameObject>>(&a)) return out = r->get(), true;
  if (std::holds_alternative<std::monostate>(a)) return out = nullptr, true;
  return false;
}
template <>
bool argAs<Ref<GameObject>>(const Arg& a, Ref<GameObject>& out) {
  // Copies the handle with its token, so it still turns empty if the object is removed later.
  if (auto* r = std::get_if<Ref<GameObject>>(&a)) return out = *r, true;
  if (std::holds_alternative<std::monostate>(a)) return out.reset(), true;
  return false;
}
namespace {
// An asset argument: the asset itself, or nothing for no argument.
template <class P>
bool assetArg(const Arg& a, P& out) {
  // A null asset pointer is still a match and passes through as null.
  if (auto* r = std::get_if<P>(&a)) return out = *r, true;
  if (std::holds_alternative<std::monostate>(a)) return out = nullptr, true;
  return false;
}
}  // namespace

template <>
bool argAs<SpritePtr>(const Arg& a, SpritePtr& out) {
  return assetArg(a, out);
}
template <>
bool argAs<TexturePtr>(const Arg& a, TexturePtr& out) {
  return assetArg(a, out);
}
template <>
bool argAs<AudioClipPtr>(const Arg& a, AudioClipPtr& out) {
  return assetArg(a, out);
}

}  // namespace eng
