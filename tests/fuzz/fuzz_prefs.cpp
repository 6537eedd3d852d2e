// Fuzz target: a damaged preference file. The input is written as prefs.db in an empty folder and the
// store opens it as at start-up. Nothing may crash; the store must still take and keep a value, and a
// file it gives up on is moved aside whole, never lost.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "tests/fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    eng::Log::setEcho(false);
    char tmpl[] = "/tmp/fuzz-prefs-XXXXXX";
    const char* d = mkdtemp(tmpl);
    FUZZ_CHECK(d != nullptr);
    return fs::path(d);
  }();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(dir / eng::SqlitePrefStore::kFileName, std::ios::binary);
    out << bytes;
  }

  bool inMemory = false;
  {
    eng::SqlitePrefStore store(dir);
    inMemory = store.inMemory();
    for (const char* key : {"Level1", "Sound", "Level7", ""}) (void)store.hasKey(key), (void)store.getInt(key);
    store.setInt("fuzz", 7);
    FUZZ_CHECK(store.getInt("fuzz") == 7 && store.hasKey("fuzz"));
  }
  // A file given up on is kept beside the fresh store, byte for byte (its -wal and -shm beside it).
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    auto endsWith = [&](const std::string& s) { return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0; };
    if (name.rfind("prefs.db.corrupt-", 0) == 0 && !endsWith("-wal") && !endsWith("-shm") && !endsWith("-journal"))
      FUZZ_CHECK(readAll(e.path()) == bytes);
  }
  if (!inMemory) {
    eng::SqlitePrefStore again(dir);
    FUZZ_CHECK(again.getInt("fuzz") == 7);
  }
  eng::Log::clear();
  return 0;
}
