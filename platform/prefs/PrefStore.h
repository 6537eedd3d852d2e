// The preference store as game components see it: integers by string key.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng {

/// Integers by string key, kept across runs. A key never written reads 0.
class PrefStore {
 public:
  virtual ~PrefStore() = default;
  /// The stored value, 0 when the key was never written (or after deleteAll).
  virtual int getInt(const std::string& key) = 0;
  /// Stores the value; the key is taken byte for byte. Durable when the call returns (where the store has a file).
  virtual void setInt(const std::string& key, int value) = 0;
  /// Whether the key was written (a stored 0 counts).
  virtual bool hasKey(const std::string& key) = 0;
  /// Forgets every key.
  virtual void deleteAll() = 0;
  /// Every key written and not forgotten since, in byte order.
  virtual std::vector<std::string> keys() = 0;
};

/// The keys of a store's values, in byte order (the stores' keys()).
std::vector<std::string> keysOf(const std::map<std::string, int>& values);

/// A store that lives only as long as the object: for tests of components and for runs without a data folder.
class MemoryPrefStore final : public PrefStore {
 public:
  int getInt(const std::string& key) override;
  void setInt(const std::string& key, int value) override;
  bool hasKey(const std::string& key) override;
  void deleteAll() override;
  std::vector<std::string> keys() override;

 private:
  std::map<std::string, int> values_;
};

}  // namespace eng
