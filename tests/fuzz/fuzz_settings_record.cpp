// Fuzz target: reading of the remote settings record. Any bytes may arrive from the network; the reading
// must not crash, must keep its step order, and what it yields must read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/remote/RemoteRecord.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool cleanValue(const std::string& v) { return v.find('|') == std::string::npos && v.find('=') == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  remote::SettingsRecord r = remote::readSettingsRecord(text);

  // Each step needs the one before it.
  FUZZ_CHECK(!r.loadTime || r.caseToUse);
  FUZZ_CHECK(!r.showTime || r.loadTime);
  FUZZ_CHECK(!r.singlePicture || r.showTime);
  FUZZ_CHECK(!r.grid || r.singlePicture);
  FUZZ_CHECK(r.privacyOn.has_value() == r.grid.has_value());
  FUZZ_CHECK(r.policyOn.has_value() == r.grid.has_value());
  FUZZ_CHECK(remote::splitPositions(text, remote::kSettingsPositions).size() <= remote::kSettingsPositions);

  if (r.singlePicture) FUZZ_CHECK(cleanValue(r.singlePicture->link) && cleanValue(r.singlePicture->storeId));
  if (r.grid) FUZZ_CHECK(cleanValue(r.grid->storeIds) && cleanValue(r.grid->link));

  // A record written from what was read reads back the same.
  if (r.grid) {
    std::string again = std::string("a=") + (*r.privacyOn ? "on" : "off") + "|b=" + (*r.policyOn ? "on" : "off") +
                        "|c=" + std::to_string(*r.caseToUse) + "|d=" + std::to_string(*r.loadTime) +
                        "|e=" + std::to_string(*r.showTime) + "|f=" + r.grid->storeIds + "|g=" + r.grid->link +
                        "|h=" + r.singlePicture->storeId + "|i=" + r.singlePicture->link;
    FUZZ_CHECK(remote::readSettingsRecord(again) == r);
  }
  if (r.caseToUse) FUZZ_CHECK(remote::readInteger(std::to_string(*r.caseToUse)) == r.caseToUse);
  return 0;
}
