#include "main/Runner.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "main/Runtime.h"
#include "platform/core/Log.h"

namespace game {

std::vector<std::string> checkSceneFile(const std::string& file) {
  RuntimeOptions o;
  o.dataDir = ":memory:";
  Runtime rt(o);
  eng::Log::setEcho(false);
  return rt.world.loadSceneFile(file);
}

int runMain(int argc, char** argv) {
  CLI::App app{"Quillamere: a touch game for young children"};
  std::string checkScene;
  bool headless = false;
  int frames = -1;
  std::string scene, dataDir, server;
  app.add_option("--check-scene", checkScene, "Check a scene file and exit (non-zero on errors)");
  app.add_flag("--headless", headless, "Run without a window, in frames of 1/60 s");
  app.add_option("--frames", frames, "Stop after this many frames");
  app.add_option("--scene", scene, "Start at this scene instead of the splash");
  app.add_option("--data-dir", dataDir, "Folder of the preference store");
  app.add_option("--server", server, "Base address of the maker's server");
  CLI11_PARSE(app, argc, argv);

  if (!checkScene.empty()) {
    auto errors = checkSceneFile(checkScene);
    for (auto& e : errors) std::cerr << e << '\n';
    if (errors.empty()) std::cout << checkScene << ": ok\n";
    return errors.empty() ? 0 : 1;
  }

  RuntimeOptions o;
  o.headless = true;
  o.dataDir = dataDir;
  o.serverUrl = server;
  if (!scene.empty()) o.startScene = scene;
  Runtime rt(o);
  auto errors = rt.start();
  for (auto& e : errors) eng::Log::line(e);
  if (!errors.empty()) return 1;
  for (int f = 0; frames < 0 || f < frames; ++f) {
    rt.world.step(1.0f / 60.0f);
    if (rt.device.quitRequested()) break;
  }
  return 0;
}

}  // namespace game
