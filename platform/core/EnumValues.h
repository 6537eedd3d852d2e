// The named values of a scoped enumeration, found at compile time, so that a setting of that type
// accepts exactly the values its declaration names (and error lines can list them by name).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

struct EnumValue {
  int64_t value;
  std::string_view name;
};

namespace enum_detail {

// The compiler spells a template argument in the function's signature: "E::Draw" for a named value,
// "(E)3" for one without a name. GCC and Clang agree on this much.
template <auto V>
constexpr std::string_view signature() {
  return __PRETTY_FUNCTION__;
}

constexpr std::string_view argumentOf(std::string_view sig) {
  // "... [with auto V = E::Draw; ...]" (GCC) or "... [V = E::Draw]" (Clang)
  size_t at = sig.rfind("V = ");
  if (at == std::string_view::npos) return {};
  sig.remove_prefix(at + 4);
  size_t end = sig.find_first_of(";]");
  return end == std::string_view::npos ? sig : sig.substr(0, end);
}

/// The enumerator's own name, or empty when the value has none.
constexpr std::string_view nameOf(std::string_view arg) {
  size_t i = arg.size();
  while (i > 0 && arg[i - 1] >= '0' && arg[i - 1] <= '9') --i;
  if (i > 0 && arg[i - 1] == '-') --i;
  if (i < arg.size() && i > 0 && arg[i - 1] == ')') return {};  // "(E)3": a cast, not a name
  size_t colon = arg.rfind("::");
  return colon == std::string_view::npos ? arg : arg.substr(colon + 2);
}

template <class E>
constexpr int64_t kLow = std::is_signed_v<std::underlying_type_t<E>> ? -128 : 0;
template <class E>
constexpr int64_t kHigh = std::min<int64_t>(255, std::numeric_limits<std::underlying_type_t<E>>::max());

template <class E, int64_t... I>
std::vector<EnumValue> collect(std::integer_sequence<int64_t, I...>) {
  constexpr std::array<std::string_view, sizeof...(I)> names{
      nameOf(argumentOf(signature<static_cast<E>(kLow<E> + I)>()))...};
  std::vector<EnumValue> out;
  for (size_t k = 0; k < names.size(); ++k)
    if (!names[k].empty()) out.push_back({kLow<E> + static_cast<int64_t>(k), names[k]});
  return out;
}

}  // namespace enum_detail

/// The named values of E between -128 and 255 (the range settings keep to), lowest first.
template <class E>
const std::vector<EnumValue>& enumValues() {
  static_assert(std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>>,
                "settings of an enumeration type need an enum class");
  static const std::vector<EnumValue> values = enum_detail::collect<E>(
      std::make_integer_sequence<int64_t, enum_detail::kHigh<E> - enum_detail::kLow<E> + 1>{});
  return values;
}

/// "0 (Draw), 1 (Clear)", for error lines.
std::string describeEnumValues(const std::vector<EnumValue>& values);

}  // namespace eng
