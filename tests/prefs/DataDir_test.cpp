/*
 * Checks which folder eng::defaultDataDir picks and that the folder exists afterwards. An absolute
 * XDG_DATA_HOME wins; an unset, empty or relative one gives way to .local/share under HOME. Both
 * variables belong to the whole process, so the fixture saves them before a case changes them and
 * puts them back afterwards, while the folders themselves live in a temporary directory.
 */
#include "platform/prefs/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> getEnv(const char* name) {
  const char* v = std::getenv(name);
  // Keeps an unset variable apart from one set to an empty string, so putEnv can restore either
  // state exactly.
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void putEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

struct DirCase {
  const char* name;
  std::optional<std::string> xdg;  // "$TMP" stands for the test's folder
  bool expectXdg;
};
void PrintTo(const DirCase& c, std::ostream* os) { *os << c.name; }

class DataDirTest : public ::testing::TestWithParam<DirCase> {
 protected:
  void SetUp() override {
    savedXdg_ = getEnv("XDG_DATA_HOME");
    savedHome_ = getEnv("HOME");
    std::string pattern = (fs::temp_directory_path() / "datadir-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has replaced the X characters in place, so the pattern now holds the real folder
    // name.
    tmp_ = pattern;
  }
  void TearDown() override {
    putEnv("XDG_DATA_HOME", savedXdg_);
    putEnv("HOME", savedHome_);
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }
  std::optional<std::string> savedXdg_, savedHome_;
  fs::path tmp_;
};

TEST_P(DataDirTest, PicksTheFolderAndCreatesIt) {
  const fs::path home = tmp_ / "home";
  const fs::path xdg = tmp_ / "xdg";
  fs::create_directories(home);
  putEnv("HOME", home.string());
  std::optional<std::string> xdgValue = GetParam().xdg;
  // The parameters are built before SetUp makes the folder, so its path can only be filled in
  // here.
  if (xdgValue && *xdgValue == "$TMP") xdgValue = xdg.string();
  putEnv("XDG_DATA_HOME", xdgValue);

  const fs::path dir = eng::defaultDataDir("tobbelwick");
  const fs::path expected = GetParam().expectXdg ? xdg / "tobbelwick" : home / ".local" / "share" / "tobbelwick";
  EXPECT_EQ(dir, expected);
  EXPECT_TRUE(fs::is_directory(expected));
}

INSTANTIATE_TEST_SUITE_P(Env, DataDirTest,
                         ::testing::Values(DirCase{"XdgSet", std::string("$TMP"), true},
                                           DirCase{"XdgUnset", std::nullopt, false},
                                           DirCase{"XdgEmpty", std::string(""), false},
                                           DirCase{"XdgRelative", std::string("relative/share"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
