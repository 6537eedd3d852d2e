// The preference store of the game: one SQLite file in the player's data folder.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

/// Keeps preferences in <dataDir>/prefs.db. Every write is on disk when setInt or deleteAll returns.
/// A damaged or foreign file is logged once, renamed to prefs.db.corrupt-<UTC time> (never deleted) and replaced
/// by a fresh store that keeps the rows that could still be read. A file that can be read but not written (a
/// read-only file or folder) gives its values for the run, which then go unsaved; it is logged once, and such a
/// run makes nothing beside the file. SQLite's log and index left read-only beside a writable file (by an earlier
/// version's read-only run) are made writable again, with one log line. When the folder or file cannot be used at
/// all, the store logs once and keeps working in memory for the rest of its life. It never throws. One thread only; never share it across fork().
class SqlitePrefStore final : public PrefStore {
 public:
  /// The name of the store file inside the data folder.
  static constexpr const char* kFileName = "prefs.db";

  /// Opens or creates the store, creating dataDir if needed. An empty dataDir means there is no place for a
  /// file: the store works in memory.
  explicit SqlitePrefStore(std::filesystem::path dataDir);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int getInt(const std::string& key) override;
  void setInt(const std::string& key, int value) override;
  bool hasKey(const std::string& key) override;
  void deleteAll() override;
  std::vector<std::string> keys() override { return keysOf(values_); }

  /// <dataDir>/prefs.db, also while working in memory.
  const std::filesystem::path& filePath() const { return path_; }
  /// True once the store has given up its file; values written from then on last only for this run.
  bool inMemory() const { return db_ == nullptr; }

 private:
  enum class Fault { None, Damaged, Unusable, ReadOnly };

  Fault openFile(std::map<std::string, int>& loaded, std::string& reason);
  Fault openReadOnly(std::map<std::string, int>& loaded, std::string& reason);
  Fault checkAndLoad(std::map<std::string, int>& loaded, std::string& reason);
  Fault loadValues(std::map<std::string, int>& loaded, std::string& reason);
  Fault prepareStatements(std::string& reason);
  Fault exec(const char* sql, std::string& reason);
  Fault writeValue(const std::string& key, int value, std::string& reason);
  Fault writeAll(std::string& reason);
  Fault faultOf(int rc, std::string& reason) const;
  void closeFile(bool damaged);
  void handleFault(Fault fault, const std::string& reason);
  void recoverFromDamage(const std::string& reason);
  void fallBackToMemory(const std::string& reason);
  bool moveAside(std::filesystem::path& aside, std::string& error) const;
  std::string mendCompanions(bool quiet) const;

  std::filesystem::path dir_;
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  // Mirror of the file: updated only after the file has taken a write, so it never holds a value the file lacks
  // (except in memory mode, where it is all there is).
  std::map<std::string, int> values_;
};

}  // namespace eng
