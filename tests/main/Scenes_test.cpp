// Every authored scene and template loads clean with the real decoders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "main/Runner.h"

namespace {

namespace fs = std::filesystem;

// Collects the .json files that lie directly in the two asset folders, found relative to the test
// folder. The iterator does not descend, so a scene in a subfolder would not be checked.
std::vector<std::string> authoredFiles() {
  std::vector<std::string> files;
  for (const char* dir : {"scenes", "templates"}) {
    fs::path d = fs::path(GAME_TEST_DIR) / ".." / "assets" / dir;
    // A directory_iterator on a missing folder throws, so the folder is skipped and the caller
    // checks for an empty list.
    if (!fs::exists(d)) continue;
    for (auto& e : fs::directory_iterator(d))
      if (e.path().extension() == ".json") files.push_back(e.path().string());
  }
  // Directory order is unspecified; sorting keeps the failure order the same on each machine.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(AuthoredScenes, EveryFileChecksClean) {
  auto files = authoredFiles();
  // With no files the loop below would run zero times and pass.
  ASSERT_FALSE(files.empty());
  bool sawSplash = false;
  for (auto& f : files) {
    if (fs::path(f).filename() == "Splash.json") sawSplash = true;
    for (auto& e : game::checkSceneFile(f)) ADD_FAILURE() << e;
  }
  EXPECT_TRUE(sawSplash);
}

TEST(AuthoredScenes, ATemplateWithABadFieldIsAnErrorNamingIt) {
  std::string path = "/tmp/bad-template-test.json";
  {
    // The inner block closes the stream, so the text is on disk before the check reads it.
    std::ofstream out(path);
    out << R"({"template": {"name": "Burst", "components": [{"type": "ParticleBurst", "count": "many"}]}})";
  }
  auto errors = game::checkSceneFile(path);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("count"), std::string::npos) << errors[0];
  fs::remove(path);
}

TEST(AuthoredScenes, ACutOffFileIsAnErrorNamingIt) {
  std::string path = "/tmp/cut-scene-test.json";
  {
    std::ofstream out(path);
    out << R"({"objects": [{"name": "Main Camera", "compo)";
  }
  auto errors = game::checkSceneFile(path);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(path + ": malformed JSON", 0), 0u) << errors[0];
  fs::remove(path);
}

}  // namespace
