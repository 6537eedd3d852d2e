/*
 * Checks store ids against a small set of ASCII characters and builds links only from those that
 * pass.
 */
#include "services/promo/StoreLink.h"

namespace promo {

bool isPlainStoreId(std::string_view id) {
  if (id.empty() || id.size() > kMaxStoreIdLength) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string storePageLink(std::string_view id) {
  if (!isPlainStoreId(id)) return {};
  std::string link(kStorePagePrefix);
  link += id;
  return link;
}

std::string keepPlainStoreIds(std::string_view list) {
  std::string out;
  out.reserve(list.size());
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    std::string_view piece =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // A refused piece adds no text, but its comma is still written below: "a,b/c,d" becomes
    // "a,,d", so "d" remains the third piece.
    if (isPlainStoreId(piece)) out += piece;
    if (comma == std::string_view::npos) break;
    out += ',';
    start = comma + 1;
  }
  return out;
}

}  // namespace promo
