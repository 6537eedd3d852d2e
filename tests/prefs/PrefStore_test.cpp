/*
 * Runs two preference stores, one on SQLite and one in memory, through the same contract, then
 * puts the SQLite one through reopening, odd keys, damaged files, unusable or read-only folders, a
 * full disk and a killed writer. Tests work in a fresh temporary folder with the log captured, and
 * most of them read the outcome from three places: the values, the captured log lines and the
 * files left in the folder. What was saved is proved by opening a second store on the same folder,
 * since the first could be answering from memory. Permission tests do their work inside
 * asUnprivileged() and bring the result back as text, which is checked outside. The log is shared
 * state, so its line counts hold only because it is cleared before the step being measured.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;
using eng::Log;
using eng::MemoryPrefStore;
using eng::PrefStore;
using eng::SqlitePrefStore;
using test::asUnprivileged;

namespace {

// mkdtemp writes the final name over the X's, so it needs a writable buffer and pattern then holds
// the real path. The folder is made with access for its owner only, which matters to tests that
// switch to another user.
fs::path makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates and rewrites the existing file in place instead of replacing it, so a connection that
// already has the file open sees the new bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives the same bytes for the same seed, so a failure can be repeated. The 32-bit arithmetic
// wraps on purpose, and the top byte is used because the low bits of such a generator repeat
// quickly. Seed 7 becomes 1025555898 in the first round, and shifting that by 24 gives 61 as the
// first byte.
std::string garbage(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the subtraction is unsigned and would wrap when the tail
  // is longer than the string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Store files moved aside, without SQLite's -wal and -shm files that travel with them.
std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // rfind with position 0 can match only at the start, which makes it a prefix test. Undamaged
    // store files and unrelated names are skipped here.
    if (name.rfind(std::string(SqlitePrefStore::kFileName) + ".corrupt-", 0) != 0) continue;
    if (endsWith(name, "-wal") || endsWith(name, "-shm") || endsWith(name, "-journal")) continue;
    found.push_back(e.path());
  }
  return found;
}

// A real store file with enough keys to span several pages, closed cleanly.
std::string realStoreBytes() {
  fs::path scratch = makeTempDir();
  {
    // The inner scope closes the store before its bytes are read. While a store is open, its
    // latest writes may be in the -wal file only, and the main file alone would miss them.
    SqlitePrefStore store(scratch);
    // Key number i holds i + 1, so key 0 holds 1 and no stored value is 0. A lost row, which reads
    // as 0, can therefore not pass for a kept one, and a value under the wrong key shows up too.
    for (int i = 0; i < 400; ++i) store.setInt("some_longer_key_name_" + std::to_string(i), i + 1);
  }
  std::string bytes = readBytes(scratch / SqlitePrefStore::kFileName);
  fs::remove_all(scratch);
  return bytes;
}

// Gives a test its own folder and an empty captured log, so that counts of log lines and of files
// set aside start from zero.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir();
    Log::setCapture(true);
    Log::clear();
  }
  void TearDown() override {
    Log::setCapture(false);
    Log::clear();
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// ---- The contract every PrefStore keeps -------------------------------------------------------------------

using StoreFactory = std::function<std::unique_ptr<PrefStore>(const fs::path&)>;
// One store to run the contract against. The folder passed to make is ignored by the in-memory
// store.
struct Implementation {
  const char* name;
  StoreFactory make;
};
// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const Implementation& c, std::ostream* os) { *os << c.name; }

// A contract test here runs once for each Implementation in the instantiation below, so it may use
// nothing beyond the PrefStore interface.
class PrefStoreContract : public TempDirTest, public ::testing::WithParamInterface<Implementation> {
 protected:
  std::unique_ptr<PrefStore> make() { return GetParam().make(dir_); }
};

TEST_P(PrefStoreContract, NeverWrittenKeyReadsZero) {
  auto store = make();
  store->setInt("IsSound", 1);
  // Near misses of a stored key: another case, a trailing space and the empty key. All must count
  // as absent, so keys may be neither trimmed nor case-folded.
  for (const std::string key : {"UnlockLevel1", "Scene", "", "issound", "IsSound "}) {
    EXPECT_EQ(store->getInt(key), 0) << key;
    EXPECT_FALSE(store->hasKey(key)) << key;
  }
}

TEST_P(PrefStoreContract, ReadsBackEveryValueAndTheLatestWrite) {
  auto store = make();
  // A stored 0 and a missing key both read as 0, and only hasKey tells them apart, which is why 0
  // is among the values. The two limits would show a value that was narrowed on its way through
  // the store.
  const std::vector<int> values = {0, 1, -1, 7, INT_MAX, INT_MIN};
  for (size_t i = 0; i < values.size(); ++i) store->setInt("key" + std::to_string(i), values[i]);
  store->setInt("Scene", 3);
  store->setInt("Scene", 5);
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(store->getInt("key" + std::to_string(i)), values[i]);
    EXPECT_TRUE(store->hasKey("key" + std::to_string(i)));
  }
  EXPECT_EQ(store->getInt("Scene"), 5);
}

TEST_P(PrefStoreContract, DeleteAllForgetsEveryKey) {
  auto store = make();
  store->setInt("UnlockLevel2", 1);
  store->setInt("PrivacyFrame", 1);
  store->deleteAll();
  EXPECT_FALSE(store->hasKey("UnlockLevel2"));
  EXPECT_EQ(store->getInt("PrivacyFrame"), 0);
  // The store must stay usable after deleteAll, for instance when the SQLite one has emptied its
  // table.
  store->setInt("UnlockLevel3", 1);
  EXPECT_EQ(store->getInt("UnlockLevel3"), 1);
}

TEST_P(PrefStoreContract, ListsTheKeysWrittenInByteOrder) {
  auto store = make();
  EXPECT_TRUE(store->keys().empty());
  // IsSound is written twice but must be listed once, and the value 0 must not make a key look
  // unset.
  for (const std::string key : {"UnlockLevel3", "IsSound", "Hat", "Scene", "IsSound"}) store->setInt(key, 0);
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"Hat", "IsSound", "Scene", "UnlockLevel3"}));
  store->deleteAll();
  EXPECT_TRUE(store->keys().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefStoreContract,
    ::testing::Values(
        Implementation{"Sqlite", [](const fs::path& d) { return std::unique_ptr<PrefStore>(new SqlitePrefStore(d)); }},
        Implementation{"Memory", [](const fs::path&) { return std::unique_ptr<PrefStore>(new MemoryPrefStore); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The file --------------------------------------------------------------------------------------------

using SqlitePrefStoreTest = TempDirTest;

TEST_F(SqlitePrefStoreTest, ValuesSurviveReopening) {
  {
    SqlitePrefStore store(dir_);
    // Checked first, because a store that had fallen back to memory would still answer the reads
    // below.
    EXPECT_FALSE(store.inMemory());
    store.setInt("UnlockLevel1", 1);
    store.setInt("Scene", 2);
    store.setInt("Scene", 6);
    store.setInt("IsSound", 0);
    // A second store on the same file sees what the first has written: the file holds it, not a cache.
    SqlitePrefStore other(dir_);
    EXPECT_EQ(other.getInt("Scene"), 6);
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / SqlitePrefStore::kFileName));
  SqlitePrefStore reopened(dir_);
  EXPECT_EQ(reopened.getInt("UnlockLevel1"), 1);
  EXPECT_EQ(reopened.getInt("Scene"), 6);
  // A 0 that was written must come back as a present key, not merely as the default for a missing
  // one.
  EXPECT_TRUE(reopened.hasKey("IsSound"));
  EXPECT_EQ(reopened.getInt("IsSound"), 0);
  EXPECT_FALSE(reopened.hasKey("UnlockLevel2"));
  // Ordinary opening, writing and reopening must log nothing. The tests below rely on this when
  // they take a log line as the sign of trouble.
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SqlitePrefStoreTest, ValuesSurviveASchemaRowThatSqliteReadsPast) {
  { SqlitePrefStore store(dir_); store.setInt("Scene", 3); }
  // Damage found by fuzzing: the schema row's type spelled "tabLe". SQLite builds the table from the
  // row's CREATE text all the same; a store that looked for type 'table' read no value and kept none.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / SqlitePrefStore::kFileName).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET type = 'tabLe' WHERE name = 'prefs'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the store opens, so that the store reads the changed schema from the file
  // afresh.
  sqlite3_close(db);
  {
    SqlitePrefStore store(dir_);
    EXPECT_EQ(store.getInt("Scene"), 3);
    // Reading the old value is not enough. This write must also reach the file, which the reopened
    // store below confirms.
    store.setInt("UnlockLevel2", 1);
  }
  SqlitePrefStore reopened(dir_);
  EXPECT_FALSE(reopened.inMemory());
  EXPECT_EQ(reopened.getInt("Scene"), 3);
  EXPECT_EQ(reopened.getInt("UnlockLevel2"), 1);
}

TEST_F(SqlitePrefStoreTest, DeleteAllIsOnDisk) {
  {
    SqlitePrefStore store(dir_);
    store.setInt("UnlockLevel5", 1);
    store.deleteAll();
    // Written after the deletion, so the reopened store shows both that the old key is gone from
    // disk and that later writes are still saved.
    store.setInt("UnlockLevel6", 1);
  }
  SqlitePrefStore reopened(dir_);
  EXPECT_FALSE(reopened.hasKey("UnlockLevel5"));
  EXPECT_EQ(reopened.getInt("UnlockLevel6"), 1);
}

TEST_F(SqlitePrefStoreTest, OddKeysAreStoredLiterally) {
  // Quotes and SQL fragments would break a statement built by pasting text, wildcards would match
  // too much in a pattern search, and the key with a NUL needs its explicit length of 10 because a
  // plain literal would end after "nul".
  const std::vector<std::string> keys = {
      "it's",
      "say \"hi\"",
      "'; DROP TABLE prefs; --",
      "x') ; DELETE FROM prefs WHERE ('1'='1",
      "100% _wild_ *?[]",
      "back\\slash",
      "new\nline\ttab\r",
      "",
      "  spaces around  ",
      "Ünïcödé ✓ 🐻",
      "Table/Item2",
      std::string("nul\0inside", 10),
      std::string(1000, 'k'),
  };
  {
    SqlitePrefStore store(dir_);
    for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 1);
  }
  SqlitePrefStore reopened(dir_);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(reopened.getInt(keys[i]), static_cast<int>(i) + 1) << i;
  // Keys that an escaping or a cut at the NUL would map onto the stored ones stay apart.
  for (const std::string near : {"it''s", "say \\\"hi\\\"", "nul", "Unicode", "'"}) {
    // For example, "nul" would be found if the key with the NUL had been cut there, and "it''s" if
    // the doubled quote had been stored instead of the single one.
    EXPECT_FALSE(reopened.hasKey(near)) << near;
  }

  // The file holds exactly these keys, byte for byte.
  sqlite3* db = nullptr;
  // Opened read-only and without the store class, so the check neither changes the file nor
  // depends on the code being tested.
  ASSERT_EQ(sqlite3_open_v2((dir_ / SqlitePrefStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &st, nullptr), SQLITE_OK);
  // A multiset, so that a key stored in two rows would differ from the expected list. A set would
  // hide it.
  std::multiset<std::string> stored;
  while (sqlite3_step(st) == SQLITE_ROW) {
    // The length comes from sqlite3_column_bytes because building a string from the pointer alone
    // would stop at the embedded NUL.
    stored.emplace(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(stored, std::multiset<std::string>(keys.begin(), keys.end()));
}

// ---- Damaged files ---------------------------------------------------------------------------------------

struct DamageCase {
  const char* name;
  // A function, not a ready string, so the bytes are made when the case runs. Building them while
  // the tests are being registered would create real stores even for cases that are filtered out.
  std::function<std::string()> bytes;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreTest : public TempDirTest, public ::testing::WithParamInterface<DamageCase> {};

// The damage must be handled entirely while the store opens: one log line, the old file set aside,
// and a working file in its place. Reopening then has to be silent, which shows that the
// replacement is sound and is not set aside in its turn.
TEST_P(DamagedStoreTest, IsLoggedOnceKeptAsideAndReplacedByAFreshStore) {
  const std::string damaged = GetParam().bytes();
  writeBytes(dir_ / SqlitePrefStore::kFileName, damaged);
  {
    SqlitePrefStore store(dir_);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("prefs.db.corrupt-"), std::string::npos) << Log::lines()[0];
    EXPECT_FALSE(store.inMemory());
    // Rows that still read are kept, each with its own value; none is made up.
    for (int i = 0; i < 400; ++i) {
      const std::string key = "some_longer_key_name_" + std::to_string(i);
      // What can be rescued differs between the cases, and with random bytes there is nothing, so
      // an absent key is accepted here. A wrong value is not.
      if (store.hasKey(key)) {
        EXPECT_EQ(store.getInt(key), i + 1) << key;
      }
    }
    store.setInt("IsSound", 1);
  }
  auto aside = asideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
  EXPECT_TRUE(readBytes(aside[0]) == damaged) << "the damaged file must be kept byte for byte";

  Log::clear();
  SqlitePrefStore reopened(dir_);
  EXPECT_EQ(reopened.getInt("IsSound"), 1);
  EXPECT_TRUE(Log::lines().empty());
  EXPECT_EQ(asideFiles(dir_).size(), 1u);
}

// The cases run from bytes that are no database at all, through real stores cut short or
// overwritten, to a sound database whose table has the wrong columns.
INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamageCase{"RandomBytes", [] { return garbage(16384, 7); }},
                                           DamageCase{"Text",
                                                      [] {
                                                        std::string s;
                                                        for (int i = 0; i < 100; ++i)
                                                          s += "These are not the preferences you are looking for.\n";
                                                        return s;
                                                      }},
                                           DamageCase{"HeaderOnly", [] { return realStoreBytes().substr(0, 100); }},
                                           DamageCase{"TruncatedToHalf",
                                                      [] {
                                                        std::string b = realStoreBytes();
                                                        // Cuts a real store in the middle, so its start is
                                                        // still valid although much of what it refers to is
                                                        // gone.
                                                        return b.substr(0, b.size() / 2);
                                                      }},
                                           DamageCase{"TruncatedNearTheEnd",
                                                      [] {
                                                        std::string b = realStoreBytes();
                                                        // Takes 3096 bytes off the end: a file of 20480
                                                        // bytes would keep 17384. The last block of 4096
                                                        // bytes is left with its first 1000.
                                                        return b.substr(0, b.size() - 4096 + 1000);
                                                      }},
                                           DamageCase{"OverwrittenPage",
                                                      [] {
                                                        std::string b = realStoreBytes();
                                                        // Bytes 4096 to 8191 are overwritten and the first
                                                        // 4096 stay as they were, so the file still starts
                                                        // like a database. The second condition stops the
                                                        // loop from running past a shorter file.
                                                        for (size_t i = 4096; i < 8192 && i < b.size(); ++i)
                                                          b[i] = '\xff';
                                                        return b;
                                                      }},
                                           DamageCase{"ForeignTable",
                                                      [] {
                                                        fs::path scratch = makeTempDir();
                                                        sqlite3* db = nullptr;
                                                        sqlite3_open((scratch / "x.db").c_str(), &db);
                                                        // SQLite opens this file without complaint, but the
                                                        // table has no key column. Only a store that checks
                                                        // or uses the columns can notice that it is not its
                                                        // own.
                                                        sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, colour TEXT)",
                                                                     nullptr, nullptr, nullptr);
                                                        sqlite3_close(db);
                                                        std::string b = readBytes(scratch / "x.db");
                                                        fs::remove_all(scratch);
                                                        return b;
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefStoreTest, DamagedStoreKeepsTheRowsThatStillRead) {
  // The second half of the file is gone: the rows in the pages before it still read.
  std::string b = realStoreBytes();
  // The cut takes 3096 bytes from the end, so rows stored ahead of it are intact and can be
  // rescued.
  writeBytes(dir_ / SqlitePrefStore::kFileName, b.substr(0, b.size() - 4096 + 1000));
  int kept = 0;
  {
    SqlitePrefStore store(dir_);
    ASSERT_EQ(asideFiles(dir_).size(), 1u);
    for (int i = 0; i < 400; ++i) kept += store.hasKey("some_longer_key_name_" + std::to_string(i)) ? 1 : 0;
  }
  // Both bounds are needed. More than 100 shows that rows were really rescued, and fewer than 400
  // that the cut really cost some; otherwise the test would prove nothing about either.
  EXPECT_GT(kept, 100);
  EXPECT_LT(kept, 400);
  // In the fresh file, not only in memory.
  SqlitePrefStore reopened(dir_);
  int reread = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string key = "some_longer_key_name_" + std::to_string(i);
    if (reopened.hasKey(key)) {
      ++reread;
      EXPECT_EQ(reopened.getInt(key), i + 1);
    }
  }
  // The same number must be found by a second store, so the rescued rows were written to the new
  // file and not just held by the first one.
  EXPECT_EQ(reread, kept);
}

TEST_F(SqlitePrefStoreTest, DamageTwiceKeepsBothFilesAside) {
  // The two contents differ in length and bytes, so it can be told afterwards which of them was
  // kept.
  const std::string first = garbage(5000, 1), second = garbage(7000, 2);
  writeBytes(dir_ / SqlitePrefStore::kFileName, first);
  { SqlitePrefStore store(dir_); }
  writeBytes(dir_ / SqlitePrefStore::kFileName, second);
  { SqlitePrefStore store(dir_); }
  EXPECT_EQ(Log::lines().size(), 2u);
  std::multiset<std::string> kept;
  for (const auto& p : asideFiles(dir_)) kept.insert(readBytes(p));
  // Contents are compared without regard to file names or order. If the second file had been moved
  // over the first, only one entry would be left.
  EXPECT_EQ(kept, (std::multiset<std::string>{first, second}));
}

TEST_F(SqlitePrefStoreTest, DamageFoundMidRunKeepsWhatTheRunKnows) {
  SqlitePrefStore store(dir_);
  store.setInt("UnlockLevel1", 1);
  store.setInt("Scene", 4);
  // Everything of the store is overwritten underneath the open connection.
  const fs::path file = dir_ / SqlitePrefStore::kFileName;
  // Being 4096 bytes longer than the store file, the garbage covers all of it and leaves no old
  // row to recover from disk.
  const std::string damaged = garbage(fs::file_size(file) + 4096, 3);
  writeBytes(file, damaged);
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    // The companions are blanked at their old sizes, so the earlier writes cannot be recovered
    // from the log either. They are checked for first because they exist only in some states of
    // the database.
    if (fs::exists(companion)) writeBytes(companion, std::string(fs::file_size(companion), '\0'));
  }

  // This write is what makes the store notice the damage. The two earlier values are no longer in
  // the files, so they can reach the new one only from what the store itself still holds.
  store.setInt("PrivacyFrame", 1);
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_FALSE(store.inMemory());
  auto aside = asideFiles(dir_);
  ASSERT_FALSE(aside.empty());
  bool keptIntact = false;
  // More than one file may have been set aside, so the test asks only that one of them has exactly
  // the damaged bytes.
  for (const auto& p : aside) keptIntact = keptIntact || readBytes(p) == damaged;
  EXPECT_TRUE(keptIntact);

  // Opened while the first store is still alive, so the values must already be in the file and not
  // wait for the first store to close.
  SqlitePrefStore reopened(dir_);
  EXPECT_EQ(reopened.getInt("UnlockLevel1"), 1);
  EXPECT_EQ(reopened.getInt("Scene"), 4);
  EXPECT_EQ(reopened.getInt("PrivacyFrame"), 1);
  // The count includes both the recovery and the reopening: the first logs one line and the second
  // none.
  EXPECT_EQ(Log::lines().size(), 1u);
}

// ---- No usable folder ------------------------------------------------------------------------------------

struct UnusableCase {
  const char* name;
  std::function<fs::path(const fs::path& tmp)> prepare;  // returns the data folder to hand to the store
};
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableFolderTest : public TempDirTest, public ::testing::WithParamInterface<UnusableCase> {};

// Without a usable folder the store must neither throw nor refuse writes. It behaves like the
// in-memory one for the run, and the single log line comes from opening it, not from later calls.
TEST_P(UnusableFolderTest, StoreWorksInMemoryAndSaysSoOnce) {
  const fs::path dataDir = GetParam().prepare(dir_);
  SqlitePrefStore store(dataDir);
  EXPECT_TRUE(store.inMemory());
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].find("in memory"), std::string::npos) << Log::lines()[0];

  store.setInt("IsSound", 1);
  store.setInt("UnlockLevel7", 1);
  EXPECT_EQ(store.getInt("IsSound"), 1);
  EXPECT_TRUE(store.hasKey("UnlockLevel7"));
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("IsSound"));
  EXPECT_EQ(Log::lines().size(), 1u);
  // This matters most when the store's path is a folder: a folder in the way must not be taken for
  // a damaged store and renamed.
  EXPECT_TRUE(asideFiles(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableFolderTest,
                         ::testing::Values(UnusableCase{"FolderUnderAPlainFile",
                                                        [](const fs::path& tmp) {
                                                          // No folder can be created beneath a plain file,
                                                          // whoever runs the test. Permission bits would not
                                                          // do here, because root passes over them.
                                                          writeBytes(tmp / "blocker", "plain file");
                                                          return tmp / "blocker" / "data";
                                                        }},
                                           UnusableCase{"StorePathIsAFolder",
                                                        [](const fs::path& tmp) {
                                                          fs::create_directories(tmp / SqlitePrefStore::kFileName);
                                                          return tmp;
                                                        }},
                                           UnusableCase{"NoFolderAtAll", [](const fs::path&) { return fs::path(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Read-only files and folders ------------------------------------------------------------------------

struct ReadOnlyCase {
  const char* name;
  // Leaves a store with IsSound=1 and UnlockLevel3=1 in `dir` and makes it read-only.
  std::function<void(const fs::path& dir)> prepare;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

// The store closes when the function returns, so both values are on disk before a caller changes
// any permissions.
void writeSoundAndLevel(const fs::path& dir) {
  SqlitePrefStore store(dir);
  store.setInt("IsSound", 1);
  store.setInt("UnlockLevel3", 1);
}

class ReadOnlyStoreTest : public TempDirTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// Root ignores permission bits, so the store has to be opened inside asUnprivileged(). The lambda
// packs what it saw into lines of text, and the expectations are checked out here.
TEST_P(ReadOnlyStoreTest, GivesItsValuesForTheRunAndSaysOnceThatItCannotSave) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  GetParam().prepare(data);
  // The temporary folder lets in only its owner. Execute permission for the others lets the
  // unprivileged user pass through it to data without being able to list or change it.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  // The bytes of the files as prepared, to be compared after the run has ended.
  std::map<fs::path, std::string> before;
  for (const auto& e : fs::directory_iterator(data)) before[e.path()] = readBytes(e.path());

  std::string out = asUnprivileged([&] {
    Log::clear();
    SqlitePrefStore store(data);
    // Two stored values and the one written during the run give three digits, so a store that
    // works from memory with all three yields "111 memory".
    std::string r = std::to_string(store.getInt("IsSound")) + std::to_string(store.getInt("UnlockLevel3"));
    store.setInt("UnlockLevel4", 1);  // kept for the run
    r += std::to_string(store.getInt("UnlockLevel4")) + (store.inMemory() ? " memory" : " file");
    for (const auto& line : Log::lines()) r += "\n" + line;
    return r;
  });
  std::istringstream lines(out);
  std::string first, log, more;
  std::getline(lines, first);
  std::getline(lines, log);
  EXPECT_EQ(first, "111 memory") << out;
  EXPECT_NE(log.find("cannot save"), std::string::npos) << out;
  // The first line is the result and the second the log message. A third line would mean that the
  // store had logged more than once.
  EXPECT_FALSE(std::getline(lines, more)) << "one log line only: " << out;

  // Nothing moved aside, nothing changed.
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_TRUE(asideFiles(data).empty());
  for (const auto& [path, bytes] : before) EXPECT_TRUE(readBytes(path) == bytes) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ReadOnlyStoreTest,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFolder",
                                   [](const fs::path& dir) {
                                     writeSoundAndLevel(dir);
                                     fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                                                              fs::perms::group_exec | fs::perms::others_read |
                                                              fs::perms::others_exec);
                                     // Takes the mode from 0755 to 0555: the files can still be
                                     // listed and opened, but nothing can be created, renamed or
                                     // deleted beside them.
                                     fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
                                   }},
                      ReadOnlyCase{"ReadOnlyFile",
                                   [](const fs::path& dir) {
                                     writeSoundAndLevel(dir);
                                     // The folder is open to everyone, so the mode of the file is
                                     // the only obstacle in this case.
                                     fs::permissions(dir, fs::perms::all);
                                     fs::permissions(dir / SqlitePrefStore::kFileName,
                                                     fs::perms::owner_read | fs::perms::group_read |
                                                         fs::perms::others_read);
                                   }},
                      ReadOnlyCase{"ReadOnlyFolderWithTheLogLeftOpen",
                                   [](const fs::path& dir) {
                                     // Copied while the store is open: the last writes are only in its log.
                                     fs::path live = dir.parent_path() / "live";
                                     fs::create_directories(live);
                                     // This store stays open until the lambda ends, so the copying
                                     // below happens before closing can move the log into the main
                                     // file.
                                     SqlitePrefStore store(live);
                                     store.setInt("IsSound", 1);
                                     store.setInt("UnlockLevel3", 1);
                                     for (const auto& e : fs::directory_iterator(live))
                                       fs::copy_file(e.path(), dir / e.path().filename());
                                     // Without a copied log the case would not test what it is
                                     // meant to. A failed ASSERT only returns from this lambda,
                                     // but it still marks the test as failed.
                                     ASSERT_TRUE(fs::exists(dir / "prefs.db-wal"));
                                     for (const auto& e : fs::directory_iterator(dir))
                                       fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read |
                                                                     fs::perms::others_read);
                                     // Done last, since nothing could be copied into the folder
                                     // afterwards. The execute bits stay so that the files can
                                     // still be reached by name.
                                     fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                                              fs::perms::group_read | fs::perms::group_exec |
                                                              fs::perms::others_read | fs::perms::others_exec);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What a read-only run leaves behind ----------------------------------------------------------------

/// Gives `dir` to the user asUnprivileged() runs as, so that it owns the store's folder there as a player does.
void handToUnprivileged(const fs::path& dir) {
  // Ownership is changed only when running as root. Any other user already owns the folder, and
  // the condition stops before chown is called. SQLite creates its log beside the store, so the
  // user needs to write to the folder and not just to the file.
  if (geteuid() == 0 && chown(dir.c_str(), 65534, 65534) != 0) throw std::runtime_error("chown failed");
}

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kWritable = kReadOnly | fs::perms::owner_write;

/// What the store files in `dir` are: names and owner-write bits, for the result line of a child.
std::string listing(const fs::path& dir) {
  // The set sorts the names, so the text does not depend on the order in which the folder is read.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    bool writable = (fs::status(e.path()).permissions() & fs::perms::owner_write) != fs::perms::none;
    names.insert(e.path().filename().string() + (writable ? "" : "(ro)"));
  }
  std::string out;
  // Joined by single spaces, for instance "prefs.db(ro)" for a folder that holds just a
  // write-protected store.
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

/// Opens the store, writes `key`, and says what it read and whether it saved.
std::string runOnce(const fs::path& dir, const std::string& key) {
  // Cleared so that the result carries the messages of this run only.
  Log::clear();
  SqlitePrefStore store(dir);
  // Both values are read before the write, so a run that itself writes UnlockLevel2 still reports
  // it as 0. The sequence "10 file", then "11 file" therefore shows that the first run's write
  // reached the second.
  std::string r = std::to_string(store.getInt("UnlockLevel1")) + std::to_string(store.getInt("UnlockLevel2"));
  store.setInt(key, 1);
  // Asked after the write, because the write may be the moment at which the store finds out that
  // it cannot save.
  r += store.inMemory() ? " memory" : " file";
  // Log messages go on the same line as the result, so callers can read one run with one getline.
  for (const auto& line : Log::lines()) r += " | " + line;
  return r;
}

TEST_F(SqlitePrefStoreTest, AReadOnlyRunLeavesNothingThatStopsTheNextRunSaving) {
  // A player's file made read-only for one run and writable again: the next run saves as before.
  handToUnprivileged(dir_);
  std::string out = asUnprivileged([&] {
    std::string r;
    { SqlitePrefStore store(dir_); store.setInt("UnlockLevel1", 1); }
    fs::permissions(dir_ / SqlitePrefStore::kFileName, kReadOnly);
    // The expected sequence is "10 memory" while the file is write-protected, "10 file" once it is
    // writable again, and "11 file" in the last run, which sees what the second one saved.
    r += runOnce(dir_, "Scene") + "\n";
    r += listing(dir_) + "\n";
    fs::permissions(dir_ / SqlitePrefStore::kFileName, kWritable);
    r += runOnce(dir_, "UnlockLevel2") + "\n";
    r += runOnce(dir_, "Scene") + "\n";
    return r;
  });
  std::istringstream lines(out);
  std::string readOnlyRun, left, writableRun, nextRun;
  std::getline(lines, readOnlyRun);
  std::getline(lines, left);
  std::getline(lines, writableRun);
  std::getline(lines, nextRun);
  // Only the first nine characters are compared, because the log message saying that nothing can
  // be saved follows them.
  EXPECT_EQ(readOnlyRun.substr(0, 9), "10 memory") << out;
  EXPECT_EQ(left, "prefs.db(ro)") << "the read-only run made nothing beside the file: " << out;
  // Compared whole, so a log message after the result would fail it too: the writable run has
  // nothing to repair or report.
  EXPECT_EQ(writableRun, "10 file") << out;
  EXPECT_EQ(nextRun, "11 file") << out;
}

struct LeftoverCase {
  const char* name;
  // Leaves a store with UnlockLevel1=1 in `dir` (owned by the running user) and the leftovers beside it.
  std::function<void(const fs::path& dir)> prepare;
};
void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

class LeftoverTest : public TempDirTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, AWritableRunMakesItsOwnFilesWritableAgainAndSaves) {
  // Done before the unprivileged part starts, so that the prepared files and the later runs belong
  // to the same user, who may then change their modes.
  handToUnprivileged(dir_);
  std::string out = asUnprivileged([&] {
    GetParam().prepare(dir_);
    std::string r = runOnce(dir_, "UnlockLevel2") + "\n";
    r += runOnce(dir_, "Scene") + "\n";
    return r + listing(dir_);
  });
  std::istringstream lines(out);
  std::string first, second, left;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, left);
  EXPECT_EQ(first.substr(0, 7), "10 file") << out;
  // The first run has to mention the repair in its log. The second is compared whole below and so
  // may not mention it again.
  EXPECT_NE(first.find("writable again"), std::string::npos) << "said once: " << out;
  EXPECT_EQ(second, "11 file") << out;
  EXPECT_EQ(left.find("(ro)"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LeftoverTest,
    ::testing::Values(
        LeftoverCase{"WhatSqliteLeavesAfterReadingAReadOnlyFile",
                     [](const fs::path& dir) {
                       { SqlitePrefStore store(dir); store.setInt("UnlockLevel1", 1); }
                       // An earlier version read the read-only file like this, and SQLite made its log and
                       // index beside it with the file's own mode.
                       const fs::path file = dir / SqlitePrefStore::kFileName;
                       fs::permissions(file, kReadOnly);
                       sqlite3* db = nullptr;
                       // Although it asks for read and write access, SQLite falls back to
                       // read-only when the system refuses writing to the file, so this open
                       // succeeds.
                       sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
                       // Opening alone reads nothing. The query makes SQLite go to the file and
                       // set up whatever it needs beside it.
                       sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
                       sqlite3_close(db);
                       // Only the main file gets its write permission back, and whatever was
                       // created beside it keeps its mode.
                       fs::permissions(file, kWritable);
                     }},
        LeftoverCase{"ALogHoldingTheLastWritesLeftReadOnly",
                     [](const fs::path& dir) {
                       // Copied while the store was open: its last write is only in the log.
                       fs::path live = dir / "live";
                       fs::create_directories(live);
                       // Kept open during the copying, so that the write is still in the log and
                       // the copied main file lacks it. Reading UnlockLevel1 as 1 then depends on
                       // the log being used and not thrown away.
                       SqlitePrefStore store(live);
                       store.setInt("UnlockLevel1", 1);
                       for (const auto& e : fs::directory_iterator(live)) {
                         fs::copy_file(e.path(), dir / e.path().filename());
                         // The main file stays writable, so the store has no reason to treat this
                         // as a read-only run. Just the files beside it are in the way.
                         if (e.path().filename() != SqlitePrefStore::kFileName)
                           fs::permissions(dir / e.path().filename(), kReadOnly);
                       }
                       // Must go before the runs, or the folder would appear in their listing. The
                       // copies in dir are separate files and are not affected.
                       fs::remove_all(live);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A full disk ------------------------------------------------------------------------------------------

/// SQLite's own file layer with the disk taken away: every call goes to the real files in the temporary folder,
/// except the one a full disk fails, which fails as the kernel makes it fail (ENOSPC).
class FullDisk {
 public:
  // Write makes every xWrite fail. Index lets writes through but fails when the shared index of
  // the log has to grow, which SQLite reports with a different error.
  enum class Fails { Write, Index };

  explicit FullDisk(Fails fails) {
    fails_ = fails;
    // Fetches the default layer before this one takes its place. Asked for after the registration,
    // it would find itself and forward calls in a circle.
    real_ = sqlite3_vfs_find(nullptr);
    // Starting from a copy keeps the real functions for paths, deleting, time and the like. Only
    // what is assigned below differs.
    vfs_ = *real_;
    vfs_.zName = "full-disk";
    // SQLite allocates this many bytes for an open file, so there must be room for our header and
    // for the real layer's own record behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    // SQLite passes this number on through sqlite3_system_errno(). The error for an index that
    // cannot grow does not say why, so the cause can be learned only from here.
    vfs_.xGetLastError = [](sqlite3_vfs*, int, char*) { return ENOSPC; };
    methods_ = {};
    // Version 2 is also the lowest that includes the shared-memory calls, which write-ahead
    // logging needs.
    methods_.iVersion = 2;  // no memory-mapped reads
    methods_.xClose = [](sqlite3_file* f) {
      int rc = realOf(f)->pMethods->xClose(realOf(f));
      // A null method table tells SQLite that the file is closed, so it will not be closed again.
      f->pMethods = nullptr;
      return rc;
    };
    methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
      return realOf(f)->pMethods->xRead(realOf(f), b, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
      // What SQLite's own layer answers when write() says ENOSPC.
      if (fails_ == Fails::Write) return SQLITE_FULL;
      return realOf(f)->pMethods->xWrite(realOf(f), b, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return realOf(f)->pMethods->xTruncate(realOf(f), n); };
    methods_.xSync = [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return realOf(f)->pMethods->xFileSize(realOf(f), n); };
    methods_.xLock = [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
    };
    // Fails only when asked to extend. Looking up a region that already exists still goes to the
    // real layer.
    methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
      // What a real 40 KiB tmpfs gave a store's first open: the log's index cannot grow.
      if (fails_ == Fails::Index && extend) return SQLITE_IOERR_SHMSIZE;
      return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
      return realOf(f)->pMethods->xShmLock(realOf(f), at, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int del) { return realOf(f)->pMethods->xShmUnmap(realOf(f), del); };
    // Registered as the default, because the store opens its file by path and has no way of being
    // told which layer to use.
    sqlite3_vfs_register(&vfs_, 1);
  }
  // A store opened under this layer must be closed first, as its open files still refer to these
  // method tables. Declaring the FullDisk before the store in the same scope gives that order.
  ~FullDisk() { sqlite3_vfs_unregister(&vfs_); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  struct File {
    // Must stay the first member: SQLite sees just this part, and the casts rely on both addresses
    // being the same.
    sqlite3_file base;
  };
  // The real record begins right behind File. Where File is 8 bytes, it starts 8 bytes after f,
  // inside the space that szOsFile reserved.
  static sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    int rc = real_->xOpen(real_, name, realOf(f), flags, outFlags);
    // SQLite calls xClose whenever the method table is set, even after a failed open. Following
    // the real layer's choice closes exactly what the real layer wants closed.
    f->pMethods = realOf(f)->pMethods ? &methods_ : nullptr;
    return rc;
  }

  // Static, because SQLite's callbacks are plain functions that get no pointer to this object. As
  // a result, only one FullDisk may exist at a time.
  static inline Fails fails_;
  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
};

class FullDiskTest : public TempDirTest, public ::testing::WithParamInterface<FullDisk::Fails> {};

// Values saved earlier must still read and a new one must hold for the run. Opening and writing
// together may log one line, which has to name the cause.
TEST_P(FullDiskTest, SaysTheDiskIsFullAndLosesNothing) {
  { SqlitePrefStore store(dir_); store.setInt("UnlockLevel1", 1); }
  {
    // Declared before the store, so that it is destroyed after it and the store closes its files
    // while the layer is still registered.
    FullDisk full(GetParam());
    SqlitePrefStore store(dir_);
    store.setInt("UnlockLevel2", 1);
    EXPECT_EQ(store.getInt("UnlockLevel1"), 1);
    EXPECT_EQ(store.getInt("UnlockLevel2"), 1) << "kept for the run";
    ASSERT_EQ(Log::lines().size(), 1u) << testing::PrintToString(Log::lines());
    EXPECT_NE(Log::lines()[0].find("(the disk is full)"), std::string::npos) << Log::lines()[0];
  }
  SqlitePrefStore reopened(dir_);
  // UnlockLevel2 is left unchecked, since it was promised only for the run. The older value must
  // have come through on disk.
  EXPECT_EQ(reopened.getInt("UnlockLevel1"), 1);
  EXPECT_FALSE(reopened.inMemory());
  // A failing write is not damage, so the store file must stay where it is.
  EXPECT_TRUE(asideFiles(dir_).empty());
}

std::string failsName(const ::testing::TestParamInfo<FullDisk::Fails>& info) {
  switch (info.param) {
    case FullDisk::Fails::Write: return "WriteFails";
    case FullDisk::Fails::Index: return "IndexCannotGrow";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest,
                         ::testing::Values(FullDisk::Fails::Write, FullDisk::Fails::Index),
                         failsName);

// ---- A writer killed mid-way -----------------------------------------------------------------------------

TEST_F(SqlitePrefStoreTest, WriterKilledMidWayLosesNoCompletedWrite) {
  constexpr int kWrites = 100000;  // far more than can finish before the kill
  constexpr int kKillAfter = 200;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit on every path. Returning would run the rest of the test and the
  // teardown in a second process, which would delete the folder under the parent.
  if (pid == 0) {
    close(fds[0]);
    SqlitePrefStore store(dir_);
    if (store.inMemory()) _exit(3);
    for (int i = 0; i < kWrites; ++i) {
      store.setInt("k" + std::to_string(i), i + 1);
      // Sent after the write, never before it. In the other order, a number could arrive for a
      // write that the kill had cut off.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
  }
  // The parent must give up its copy of the writing end, or read would never report the end of the
  // pipe and the loop would hang once the child is dead.
  close(fds[1]);
  int last = -1, received = 0, value = 0;
  bool killed = false;
  while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
    EXPECT_EQ(value, last + 1) << "completions arrive in order";
    last = value;
    // After the kill the loop goes on, because reports already in the pipe also stand for
    // completed writes. It ends when the pipe is empty and closed.
    if (++received == kKillAfter && !killed) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  // Waiting makes sure that the writer is gone, and its file locks with it, before the store is
  // reopened.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Fails too if the child ended by itself, with 3 when the store had fallen back to memory, 4
  // when the pipe failed, or 0 when it finished all its writes.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer must die mid-way";
  ASSERT_GE(last, kKillAfter - 1);
  ASSERT_LT(last, kWrites - 1);

  SqlitePrefStore reopened(dir_);
  EXPECT_FALSE(reopened.inMemory());
  std::vector<int> lost;
  for (int i = 0; i <= last; ++i) {
    // Key ki holds i + 1, so k0 holds 1, and a lost key, which reads as 0, can never match.
    if (reopened.getInt("k" + std::to_string(i)) != i + 1) lost.push_back(i);
  }
  // GoogleTest evaluates the message only when the check fails, so lost.front() is not reached
  // while the list is empty.
  EXPECT_TRUE(lost.empty()) << lost.size() << " completed writes lost, first k" << lost.front();
  // The write after the last reported one may have landed; none beyond it can have.
  EXPECT_FALSE(reopened.hasKey("k" + std::to_string(last + 2)));
  // A killed writer is not damage either: the next open has to cope with what it left without a
  // message.
  EXPECT_TRUE(Log::lines().empty());
}

}  // namespace
