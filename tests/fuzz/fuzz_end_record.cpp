// Fuzz target: reading of the end record. Any bytes may arrive from the network; the reading must not
// crash, must keep its step order, and what it yields must read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/remote/RemoteRecord.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  remote::EndRecord r = remote::readEndRecord(text);

  FUZZ_CHECK(!r.grid || r.singlePicture);
  for (const std::string* v :
       {r.singlePicture ? &r.singlePicture->link : nullptr, r.singlePicture ? &r.singlePicture->storeId : nullptr,
        r.grid ? &r.grid->storeIds : nullptr, r.grid ? &r.grid->link : nullptr}) {
    if (v) FUZZ_CHECK(v->find('|') == std::string::npos && v->find('=') == std::string::npos);
  }
  if (r.grid) {
    std::string again =
        "=" + r.grid->storeIds + "|=" + r.grid->link + "|=" + r.singlePicture->storeId + "|=" + r.singlePicture->link;
    FUZZ_CHECK(remote::readEndRecord(again) == r);
  }
  // The same bytes as a settings record must not upset that reader either.
  (void)remote::readSettingsRecord(text);
  return 0;
}
