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

/// The game's exit status; `env` goes before the command (variables to set or `env -u` to unset).
int runGameProcess(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen",
                   const std::string& out = "/dev/null") {
  std::string cmd = "env " + env + " SDL_AUDIODRIVER=dummy " + std::string(GAME_EMULATOR) + " " +
                    std::string(GAME_BINARY_DIR) + "/game " + args + " >/dev/null 2>" + out;
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ProcessExit, AHeadlessRunLeavesItsFilesWholeAndItsStatus) {
  fs::path dir = test::makeTempDir();
  ASSERT_EQ(runGameProcess("--headless --frames 3 --dump-scene " + (dir / "tree.json").string() + " --data-dir " +
                           (dir / "data").string()),
            0);
  auto tree = nlohmann::json::parse(readAll(dir / "tree.json"), nullptr, false);
  ASSERT_FALSE(tree.is_discarded()) << "the dump is written whole";
  EXPECT_EQ(tree["scene"], "Splash");
  EXPECT_EQ(tree["frame"], 3);
  // The store was closed before the process ended: no journal is left behind.
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db-wal"));

  // A run that fails still says so.
  EXPECT_EQ(runGameProcess("--headless --frames 1 --screenshot /nonexistent-folder/shot.png --data-dir " +
                           (dir / "data").string()),
            1);
  fs::remove_all(dir);
}

// A window asked for where there is no display: SDL would fall back to a driver that shows nothing,
// and the game would play unseen and end as if all went well.
TEST(ProcessExit, AWindowRunWithNoDisplaySaysSoUnlessTheDriverWasAskedFor) {
  fs::path dir = test::makeTempDir();
  const std::string args = "--mute --frames 3 --data-dir " + (dir / "data").string();
  const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  EXPECT_NE(runGameProcess(args, noDisplay, (dir / "err.txt").string()), 0);
  EXPECT_NE(readAll(dir / "err.txt").find("no display found (use --headless)"), std::string::npos);
  EXPECT_EQ(runGameProcess(args, noDisplay + " SDL_VIDEODRIVER=offscreen"), 0);
  fs::remove_all(dir);
}

}  // namespace
