// Store ids arrive from the network; only a plain package name ever becomes part of a store page link.
#pragma once
#include <string>
#include <string_view>

namespace promo {

/// The prefix of every store page link the game opens.
inline constexpr std::string_view kStorePagePrefix = "market://details?id=";
/// Longer ids than this are no package name.
inline constexpr size_t kMaxStoreIdLength = 255;

/// 1 to kMaxStoreIdLength characters, each a letter, a digit, '_' or '.'. Anything else (a "&", "/",
/// "#", "%", a space, a non-ASCII byte) could change what the store link means and is refused.
bool isPlainStoreId(std::string_view id);

/// "market://details?id=" + id for a plain store id; empty when the id is refused.
std::string storePageLink(std::string_view id);

/// A comma-separated store-id list with every piece that is not a plain store id emptied, so that
/// piece k still belongs to quarter k of its grid picture.
std::string keepPlainStoreIds(std::string_view list);

}  // namespace promo
