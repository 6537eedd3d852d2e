// The game executable's runner in process: headless runs of the demo with a script, screenshots,
// the scene dump, and the command line's errors.
#include "main/Runner.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

class RunnerTest : public ::testing::Test {
 protected:
  // The log is captured so that tests can search it with Log::contains, and cleared so that lines
  // from an earlier test cannot match.
  void SetUp() override {
    dir = test::makeTempDir();
    eng::Log::setCapture(true);
    eng::Log::clear();
  }
  void TearDown() override {
    eng::Log::setEcho(false);
    // The error_code form of remove_all does not throw, so a failed removal cannot upset the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Without text it returns just a path inside the temporary directory and creates nothing, which
  // suits the outputs a run is to write; with text it writes the file as well.
  std::string file(const std::string& name, const std::string& text = "") {
    std::string p = dir + "/" + name;
    if (!text.empty()) std::ofstream(p) << text;
    return p;
  }
  game::RunOptions demo(int frames) {
    game::RunOptions o;
    o.headless = true;
    o.scene = "Demo";
    o.frames = frames;
    o.dataDir = dir + "/data";
    return o;
  }
  // Searches depth first, an object before its children, and returns null when the name is absent.
  // The pointer leads into the given tree, which must stay alive, and each visited node needs the
  // keys "name" and "children".
  static const nlohmann::json* findObject(const nlohmann::json& list, const std::string& name) {
    for (auto& o : list) {
      if (o["name"] == name) return &o;
      if (auto* c = findObject(o["children"], name)) return c;
    }
    return nullptr;
  }
  // The program name goes in as argv[0]. The pointers refer to the strings in args, which is
  // complete before they are taken and lives until runMain returns.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return game::runMain(static_cast<int>(argv.size()), argv.data());
  }
  std::string dir;
};

TEST_F(RunnerTest, AHeadlessScriptedDemoRunWritesItsScreenshotAndSceneTree) {
  auto o = demo(120);
  o.script = file("drag.script",
                  "# drag the box onto the target\n"
                  "at 0.2 press -2.5 -1.4\n"
                  "at 0.4 move 0 -1.4\n"
                  "at 0.6 move 1.5 -1.4\n"
                  "at 0.8 release\n");
  o.screenshot = file("out.png");
  o.dumpScene = file("tree.json");
  ASSERT_EQ(game::runGame(o), 0);

  EXPECT_TRUE(eng::Log::contains("Target: overlap enter Box"));
  // No exit in the log means the box stayed on the target after the release.
  EXPECT_FALSE(eng::Log::contains("Target: overlap exit Box"));

  SDL_Surface* png = IMG_Load(o.screenshot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 1000);
  EXPECT_EQ(png->h, 600);
  SDL_FreeSurface(png);

  std::ifstream in(o.dumpScene);
  auto tree = nlohmann::json::parse(in);
  EXPECT_EQ(tree["scene"], "Demo");
  EXPECT_EQ(tree["frame"], 120);
  const auto* box = findObject(tree["objects"], "Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ((*box)["path"], "Box");
  // The box ends where the last move of the script put the pointer; the release has no coordinates
  // of its own.
  EXPECT_NEAR((*box)["position"][0].get<double>(), 1.5, 0.01);
  EXPECT_NEAR((*box)["position"][1].get<double>(), -1.4, 0.01);
  EXPECT_EQ((*box)["sortingOrder"], 6);
  EXPECT_EQ((*box)["components"][2]["type"], "DemoDrag");
  const auto* hidden = findObject(tree["objects"], "Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((*hidden)["path"], "Sorting/Hidden");
  EXPECT_EQ((*hidden)["components"][0]["enabled"], false);
  EXPECT_EQ((*hidden)["active"], true);
  EXPECT_EQ((*hidden)["tag"], "Untagged");
}

TEST_F(RunnerTest, TheViewKeepsItsAspectOnAWiderWindow) {
  auto o = demo(2);
  // The usual picture is 1000x600, so 200 extra pixels leave a bar of 100 on each side. Columns 50
  // and 1150 fall in the bars and 150 falls in the view.
  o.width = 1200;
  o.screenshot = file("wide.png");
  ASSERT_EQ(game::runGame(o), 0);
  SDL_Surface* png = IMG_Load(o.screenshot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // RGB24 fixes three bytes per pixel whatever the PNG held, which the x * 3 below depends on.
  // Rows are stepped by pitch because they may be padded.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB24, 0);
  auto px = [&](int x, int y) {
    auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
    return p[0] + p[1] + p[2];
  };
  EXPECT_EQ(px(50, 300), 0);  // the bar
  EXPECT_EQ(px(1150, 300), 0);
  EXPECT_GT(px(150, 300), 100);  // the scene's background picture
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(png);
}

TEST_F(RunnerTest, ScreenshotsEveryNFrames) {
  auto o = demo(7);
  o.screenshotEvery = 3;
  o.screenshotDir = dir + "/shots";
  ASSERT_EQ(game::runGame(o), 0);
  EXPECT_TRUE(fs::exists(o.screenshotDir + "/frame_000003.png"));
  EXPECT_TRUE(fs::exists(o.screenshotDir + "/frame_000006.png"));
  // Seven is the last frame but no multiple of 3, so the end of the run adds no picture.
  EXPECT_FALSE(fs::exists(o.screenshotDir + "/frame_000007.png"));
}

TEST_F(RunnerTest, ABadScriptOrAMissingSceneStopsTheRun) {
  auto o = demo(5);
  o.script = file("bad.script", "at 1 jump\n");
  EXPECT_EQ(game::runGame(o), 2);
  // Cleared so that the second failure can come from the scene alone. A bad script gives 2, a
  // missing scene 1.
  o.script.clear();
  o.scene = "NoSuchScene";
  EXPECT_EQ(game::runGame(o), 1);
}

TEST_F(RunnerTest, TheCommandLineChecksScenesAndRefusesBadValues) {
  EXPECT_EQ(run({"--check-scene", std::string(GAME_TEST_DIR) + "/../assets/scenes/Demo.json"}), 0);
  std::string broken = file("Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  // A scene that fails its check returns 1, while a bad option value below returns 2.
  EXPECT_EQ(run({"--check-scene", broken}), 1);
  EXPECT_EQ(run({"--headless", "--size", "big"}), 2);
  EXPECT_EQ(run({"--headless", "--screenshot-every", "0", dir}), 2);
}

TEST_F(RunnerTest, TheCommandLineRunsHeadless) {
  std::string tree = file("t.json");
  EXPECT_EQ(run({"--headless", "--scene", "Demo", "--frames", "3", "--data-dir", dir + "/data", "--dump-scene", tree,
                 "--mute"}),
            0);
  std::ifstream in(tree);
  EXPECT_EQ(nlohmann::json::parse(in)["frame"], 3);
}

}  // namespace
