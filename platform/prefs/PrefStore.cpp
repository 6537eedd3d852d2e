/*
 * Keeps integer preferences in a sorted map for the life of the object, and supplies the key
 * listing that the SQLite store uses too.
 */
#include "platform/prefs/PrefStore.h"

namespace eng {

int MemoryPrefStore::getInt(const std::string& key) {
  // Looked up with find because operator[] would insert a 0, and hasKey would then report a key
  // that was only read.
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void MemoryPrefStore::setInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPrefStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryPrefStore::deleteAll() { values_.clear(); }

std::vector<std::string> keysOf(const std::map<std::string, int>& values) {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& [key, value] : values) keys.push_back(key);
  return keys;
}

std::vector<std::string> MemoryPrefStore::keys() { return keysOf(values_); }

}  // namespace eng
