// The game's own process ends at once after a headless run, without SDL's shut-down: what the run
// writes (the scene dump, the preference store) is complete, and its exit status is the run's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

int runGameProcess(const std::string& args) {
  std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(GAME_EMULATOR) + " " +
                    std::string(GAME_BINARY_DIR) +
                    "/game --headless " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessExit, AHeadlessRunLeavesItsFilesWholeAndItsStatus) {
  fs::path dir = test::makeTempDir();
  ASSERT_EQ(runGameProcess("--frames 3 --dump-scene " + (dir / "tree.json").string() + " --data-dir " +
                           (dir / "data").string()),
            0);
  std::ifstream in(dir / "tree.json");
  std::stringstream text;
  text << in.rdbuf();
  auto tree = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_FALSE(tree.is_discarded()) << "the dump is written whole";
  EXPECT_EQ(tree["scene"], "Splash");
  EXPECT_EQ(tree["frame"], 3);
  // The store was closed before the process ended: no journal is left behind.
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db-wal"));

  // A run that fails still says so.
  EXPECT_EQ(runGameProcess("--frames 1 --screenshot /nonexistent-folder/shot.png --data-dir " +
                           (dir / "data").string()),
            1);
  fs::remove_all(dir);
}

}  // namespace
