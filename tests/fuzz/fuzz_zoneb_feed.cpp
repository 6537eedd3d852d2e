// Fuzz target: reading of the zone-B feed as the loader does it (length limit, XML reading, store-id
// check). Any bytes may arrive from the network; nothing may crash, hang or grow beyond the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/promo/StoreLink.h"
#include "services/promo/ZoneBFeed.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  size_t units = promo::utf16Length(text);
  FUZZ_CHECK(units <= size);
  FUZZ_CHECK(promo::feedWithinLimit(text) == (units < promo::kZoneBFeedLimit));

  // The reader itself is fuzzed on every input, not only on those below the loader's limit.
  promo::ZoneBFeed feed = promo::readZoneBFeed(text);
  FUZZ_CHECK(!feed.pictureLink || feed.storeIds);
  if (feed.storeIds) {
    FUZZ_CHECK(!feed.storeIds->empty());
    size_t total = 0;
    for (auto& id : *feed.storeIds) {
      total += id.size();
      FUZZ_CHECK(id.find(',') == std::string::npos);
      // What the loader registers: the id, or empty when it is no plain package name.
      std::string link = promo::storePageLink(id);
      FUZZ_CHECK(link.empty() ||
                 (promo::isPlainStoreId(id) && link.size() == promo::kStorePagePrefix.size() + id.size()));
    }
    // Entities can only shrink text, and the ids are pieces of the text below one node.
    FUZZ_CHECK(total <= size);
    FUZZ_CHECK(feed.storeIds->size() <= size + 1);
  }
  if (feed.pictureLink) FUZZ_CHECK(feed.pictureLink->size() <= size);

  // The zone AC list check keeps one piece per piece.
  std::string kept = promo::keepPlainStoreIds(text);
  FUZZ_CHECK(promo::splitList(kept).size() == promo::splitList(text).size());
  for (auto& piece : promo::splitList(kept)) FUZZ_CHECK(piece.empty() || promo::isPlainStoreId(piece));
  return 0;
}
