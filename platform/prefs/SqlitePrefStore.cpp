#include "platform/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside the store; they belong to it and travel with it when it is moved aside.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Only these say the bytes themselves are bad. Everything else (no space, I/O error, locked, no permission)
// leaves the file where it is, since it may read fine next time.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

// The check's verdict on one line, short enough for the log.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > 200) text.resize(200);
  return text;
}

std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool pathTaken(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Asked without opening the file: closing any descriptor of a file drops every lock this process holds on
// it, SQLite's included.
bool canWrite(const fs::path& p) { return faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0; }

bool hasBytes(const fs::path& p) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  return !ec && size > 0;
}

}  // namespace

// SQLite makes its log and index beside the store with the store's own mode, so a run that reads a read-only
// file leaves them read-only, and every later run could read through them but never write. They are ours:
// give them back the owner's write. Returns the companions that still cannot be written.
std::string SqlitePrefStore::mendCompanions(bool quiet) const {
  std::string mended, stuck;
  int count = 0;
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path p = path_.string() + suffix;
    if (!pathTaken(p) || canWrite(p)) continue;
    struct stat st {};
    bool ours = lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
    if (ours && chmod(p.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0 && canWrite(p)) {
      mended += (mended.empty() ? "" : " and ") + p.filename().string();
      ++count;
    } else {
      stuck += (stuck.empty() ? "" : " and ") + p.filename().string();
    }
  }
  if (!mended.empty() && !quiet) {
    Log::line("Preference store " + path_.string() + ": " + mended +
              " left read-only by an earlier run; made " +
              (count > 1 ? "them" : "it") + " writable again");
  }
  return stuck;
}

SqlitePrefStore::SqlitePrefStore(fs::path dataDir) : dir_(std::move(dataDir)), path_(dir_ / kFileName) {
  std::string reason;
  std::map<std::string, int> loaded;
  Fault fault = openFile(loaded, reason);
  // What could be read is the player's, from a damaged file too: those rows go into the fresh store.
  values_ = std::move(loaded);
  handleFault(fault, reason);
}

SqlitePrefStore::~SqlitePrefStore() { closeFile(false); }

int SqlitePrefStore::getInt(const std::string& key) {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SqlitePrefStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

void SqlitePrefStore::setInt(const std::string& key, int value) {
  if (db_) {
    std::string reason;
    Fault fault = writeValue(key, value, reason);
    if (fault == Fault::Damaged) {
      recoverFromDamage(reason);
      if (db_) fault = writeValue(key, value, reason);
      if (fault == Fault::Damaged) fault = Fault::Unusable;  // a fresh file that is damaged at once: give up on it
    }
    if (fault == Fault::Unusable) fallBackToMemory(reason);
  }
  values_[key] = value;
}

void SqlitePrefStore::deleteAll() {
  if (db_) {
    std::string reason;
    int rc = sqlite3_step(clear_);
    Fault fault = rc == SQLITE_DONE ? Fault::None : faultOf(rc, reason);
    sqlite3_reset(clear_);
    if (fault == Fault::Damaged) {
      values_.clear();  // the fresh store then starts empty, which is what was asked
      recoverFromDamage(reason);
      return;
    }
    if (fault == Fault::Unusable) fallBackToMemory(reason);
  }
  values_.clear();
}

SqlitePrefStore::Fault SqlitePrefStore::openFile(std::map<std::string, int>& loaded, std::string& reason) {
  if (dir_.empty()) {
    reason = "no data folder";
    return Fault::Unusable;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    reason = "cannot create the folder: " + ec.message();
    return Fault::Unusable;
  }
  // Where the file cannot be opened or checked for writing (a read-only folder cannot even take the log's index
  // file), it may still be read: its values then serve this run.
  auto readInstead = [&](Fault fault) {
    closeFile(false);
    if (fault != Fault::Unusable || !pathTaken(path_)) return fault;
    loaded.clear();
    std::string roReason;
    Fault ro = openReadOnly(loaded, roReason);
    if (ro == Fault::Damaged) reason = roReason;
    return ro == Fault::None ? Fault::ReadOnly : ro;
  };
  // Decided before SQLite opens anything: it would make its log and index beside a read-only file, and a
  // run that only reads must leave nothing behind.
  if (pathTaken(path_) && fs::is_regular_file(path_, ec) && !canWrite(path_)) {
    reason = "the file is read-only";
    return readInstead(Fault::Unusable);
  }
  if (std::string stuck = mendCompanions(false); !stuck.empty()) {
    reason = stuck + " cannot be written";
    return readInstead(Fault::Unusable);
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Fault fault = faultOf(rc, reason);
    closeFile(fault == Fault::Damaged);
    return readInstead(fault);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  Fault fault = checkAndLoad(loaded, reason);
  if (fault == Fault::Unusable) return readInstead(fault);
  if (fault == Fault::None && sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    closeFile(false);
    return Fault::ReadOnly;
  }
  // WAL with synchronous=FULL: each commit appends to the log and fsyncs it before returning, and SQLite syncs
  // the folder when it creates the log, so a returned write survives a kill and a power cut. The rollback
  // journal with FULL only unlinks the journal at commit without syncing the folder, so a power cut right
  // after could bring the journal back and undo the last write. Should WAL be refused (no shared memory on
  // that filesystem) the pragma keeps the rollback journal, which still survives a kill.
  if (fault == Fault::None) fault = exec("PRAGMA journal_mode=WAL", reason);
  if (fault == Fault::None) fault = exec("PRAGMA synchronous=FULL", reason);
  if (fault == Fault::None) {
    fault = exec(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
        "WITHOUT ROWID",
        reason);
  }
  if (fault == Fault::None) fault = prepareStatements(reason);
  if (fault != Fault::None) closeFile(fault == Fault::Damaged);
  // The values are in; only saving failed.
  if (fault == Fault::Unusable) fault = Fault::ReadOnly;
  return fault;
}

SqlitePrefStore::Fault SqlitePrefStore::checkAndLoad(std::map<std::string, int>& loaded, std::string& reason) {
  Fault fault = Fault::None;
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    if (verdict != "ok") {
      fault = Fault::Damaged;
      reason = "integrity check: " + oneLine(verdict);
    }
  } else {
    fault = faultOf(rc, reason);
  }
  sqlite3_finalize(check);

  // Read what is there before anything writes. A damaged file still gives the rows that read; they are kept
  // for the fresh store.
  if (fault == Fault::None) {
    fault = loadValues(loaded, reason);
  } else if (fault == Fault::Damaged) {
    std::string ignored;
    loadValues(loaded, ignored);
  }
  return fault;
}

SqlitePrefStore::Fault SqlitePrefStore::openReadOnly(std::map<std::string, int>& loaded, std::string& reason) {
  // As a URI, so that the path can carry the read-only mode; characters that mean something in a URI are escaped.
  std::string uri = "file:";
  for (unsigned char c : path_.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += static_cast<char>(c);
    }
  }
  // A cleanly closed store is all in its file: read as an immutable file, which makes nothing beside it. A
  // store that was not closed has its last writes in its log: read-only then, which sees them; where not even
  // SQLite's index of the log can be made, as an immutable file after all.
  const bool allInTheFile = !hasBytes(path_.string() + "-wal") && !pathTaken(path_.string() + "-journal");
  std::vector<const char*> queries = {"?mode=ro", "?immutable=1"};
  if (allInTheFile) queries.erase(queries.begin());
  Fault fault = Fault::Unusable;
  for (const char* query : queries) {
    loaded.clear();
    int rc = sqlite3_open_v2((uri + query).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      fault = checkAndLoad(loaded, reason);
    } else {
      fault = faultOf(rc, reason);
    }
    closeFile(false);
    if (fault != Fault::Unusable) break;
  }
  // Whatever SQLite made beside the file for that read must not stop a later run from writing.
  mendCompanions(true);
  return fault;
}

SqlitePrefStore::Fault SqlitePrefStore::loadValues(std::map<std::string, int>& loaded, std::string& reason) {
  sqlite3_stmt* st = nullptr;
  // The table as SQLite itself sees it: it builds its schema from the stored CREATE text, so a schema
  // row whose type or name column is damaged still gives a table that CREATE TABLE IF NOT EXISTS keeps.
  int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM pragma_table_info('prefs')", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    Fault fault = faultOf(rc, reason);
    sqlite3_finalize(st);
    return fault;
  }
  bool hasTable = sqlite3_column_int(st, 0) != 0;
  sqlite3_finalize(st);
  if (!hasTable) return Fault::None;

  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
  if ((rc & 0xff) == SQLITE_ERROR) {
    // A table of that name without our columns: not a preference store.
    reason = "not a preference store: " + std::string(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return Fault::Damaged;
  }
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    const unsigned char* key = sqlite3_column_text(st, 0);
    if (!key) continue;
    sqlite3_int64 v = sqlite3_column_int64(st, 1);
    v = v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v;
    loaded[std::string(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(st, 0)))] =
        static_cast<int>(v);
  }
  Fault fault = rc == SQLITE_DONE ? Fault::None : faultOf(rc, reason);
  sqlite3_finalize(st);
  return fault;
}

SqlitePrefStore::Fault SqlitePrefStore::prepareStatements(std::string& reason) {
  int rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &upsert_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &clear_, nullptr);
  if (rc == SQLITE_OK) return Fault::None;
  if ((rc & 0xff) == SQLITE_ERROR) {
    reason = "not a preference store: " + std::string(sqlite3_errmsg(db_));
    return Fault::Damaged;
  }
  return faultOf(rc, reason);
}

SqlitePrefStore::Fault SqlitePrefStore::exec(const char* sql, std::string& reason) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) rc = sqlite3_step(st);
  Fault fault = rc == SQLITE_DONE ? Fault::None : faultOf(rc, reason);
  sqlite3_finalize(st);
  return fault;
}

SqlitePrefStore::Fault SqlitePrefStore::writeValue(const std::string& key, int value, std::string& reason) {
  // One autocommit statement: on disk when it returns DONE. Key and value only ever travel as parameters.
  int rc = sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
  Fault fault = rc == SQLITE_DONE ? Fault::None : faultOf(rc, reason);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return fault;
}

SqlitePrefStore::Fault SqlitePrefStore::writeAll(std::string& reason) {
  if (values_.empty()) return Fault::None;
  Fault fault = exec("BEGIN IMMEDIATE", reason);
  for (auto it = values_.begin(); fault == Fault::None && it != values_.end(); ++it) {
    fault = writeValue(it->first, it->second, reason);
  }
  if (fault == Fault::None) fault = exec("COMMIT", reason);
  if (fault != Fault::None) {
    std::string ignored;
    exec("ROLLBACK", ignored);
  }
  return fault;
}

SqlitePrefStore::Fault SqlitePrefStore::faultOf(int rc, std::string& reason) const {
  reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  // SQLite says "disk I/O error" when a full disk stops its log's index growing or a sync: the system's
  // error tells them apart from a failing disk.
  const int sysErr = db_ ? sqlite3_system_errno(db_) : 0;
  if ((rc & 0xff) == SQLITE_FULL ||
      (((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN) && (sysErr == ENOSPC || sysErr == EDQUOT))) {
    reason = "the disk is full";
  }
  return isDamage(rc) ? Fault::Damaged : Fault::Unusable;
}

void SqlitePrefStore::closeFile(bool damaged) {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(clear_);
  upsert_ = clear_ = nullptr;
  if (!db_) return;
  // Closing checkpoints the log into the main file; a damaged store is kept exactly as found instead.
  if (damaged) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqlitePrefStore::handleFault(Fault fault, const std::string& reason) {
  if (fault == Fault::ReadOnly) {
    Log::line("Preference store " + path_.string() + " cannot save (" + reason + "); its " +
              std::to_string(values_.size()) + " values are used for this run only");
  }
  if (fault == Fault::Damaged) recoverFromDamage(reason);
  if (fault == Fault::Unusable) fallBackToMemory(reason);
}

void SqlitePrefStore::recoverFromDamage(const std::string& reason) {
  closeFile(true);
  fs::path aside;
  std::string error;
  if (!moveAside(aside, error)) {
    Log::line("Preference store " + path_.string() + " is unreadable (" + reason + ") and could not be moved aside (" +
              error + "); keeping preferences in memory for this run");
    return;
  }
  Log::line("Preference store " + path_.string() + " is unreadable (" + reason + "); moved it aside to " +
            aside.string() + " and started a fresh store");
  std::string freshReason;
  std::map<std::string, int> fresh;
  Fault fault = openFile(fresh, freshReason);
  // Values this run already knows (damage found mid-run) go into the fresh file rather than being lost.
  if (fault == Fault::None) fault = writeAll(freshReason);
  if (fault != Fault::None) fallBackToMemory(freshReason);
}

void SqlitePrefStore::fallBackToMemory(const std::string& reason) {
  closeFile(false);
  Log::line("Preference store cannot use " + path_.string() + " (" + reason +
            "); keeping preferences in memory for this run");
}

bool SqlitePrefStore::moveAside(fs::path& aside, std::string& error) const {
  const std::string base = path_.string() + ".corrupt-" + utcStamp();
  for (int n = 1;; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = pathTaken(aside);
    for (const char* suffix : kCompanions) taken = taken || pathTaken(aside.string() + suffix);
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // A log left beside a fresh file would be replayed into it, so a companion that cannot move is a failure.
  for (const char* suffix : kCompanions) {
    fs::path from = path_.string() + suffix;
    if (!pathTaken(from)) continue;
    fs::rename(from, aside.string() + suffix, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace eng
