/*
 * Turns a command line into one run of the game and its exit code. runMain parses the options,
 * refuses bad values with code 2, and either checks a single scene file or fills a RunOptions for
 * runGame. runGame then reads the inputs, opens the screen, builds the runtime on it, loads the
 * start scene and runs the frames. A step that fails ends the run with a nonzero code before the
 * next one starts.
 */
#include "main/Runner.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "main/Stages.h"
#include "platform/core/Log.h"

namespace game {

// Declaration order matters here: locals are destroyed in reverse, so on a normal return the
// runtime goes before the screen it was built with.
int runGame(const RunOptions& opt) {
  eng::Log::setEcho(true);
  RunInputs in;
  if (int bad = in.read(opt)) return bad;
  Screen screen;
  if (int bad = screen.open(opt)) return bad;
  eng::ads::HouseAds* houseAds = nullptr;
  // Moves the certificates out of `in`, so only its script may still be used below. makeRuntime
  // must set houseAds, which runFrames gets as a reference.
  auto runtime = makeRuntime(opt, screen, std::move(in.caBundle), houseAds);
  auto errors = runtime->start();
  for (auto& e : errors) eng::Log::line(e);
  if (!errors.empty()) return 1;

  int status = runFrames(opt, screen, *runtime, *houseAds, in.script);

  if (opt.endProcessAtExit && opt.headless) {
    runtime.reset();  // the scene's handlers run and the preference store closes as always
    // _Exit flushes no streams and runs no destructors, so buffered output has to be written out
    // first.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

int runMain(int argc, char** argv, bool ownProcess) {
  CLI::App app{"Quillamere: a touch game for young children"};
  std::string checkScene;
  RunOptions o;
  std::pair<int, std::string> every{0, ""};
  std::string size;
  app.add_option("--check-scene", checkScene, "Check a scene file and exit (non-zero on errors)");
  app.add_flag("--headless", o.headless, "Run without a window, in frames of 1/60 s");
  app.add_option("--frames", o.frames, "Stop after this many frames");
  app.add_option("--scene", o.scene, "Start at this scene instead of the splash");
  app.add_option("--data-dir", o.dataDir, "Folder of the preference store");
  app.add_option("--server", o.serverUrl, "Base address of the maker's server");
  app.add_option("--ca-bundle", o.caBundle, "CA certificates (PEM) that HTTPS servers are checked against");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
  app.add_option("--screenshot-every", every, "N DIR: write a PNG every N frames into DIR");
  app.add_option("--dump-scene", o.dumpScene, "Write the scene tree as JSON at exit");
  app.add_option("--script", o.script, "Play timed pointer and key events from a file");
  app.add_option("--size", size, "Window size WIDTHxHEIGHT (default 1000x600)");
  app.add_flag("--mute", o.mute, "No sound device (sounds only keep time)");
  app.add_option("--seed", o.seed, "Seed of the random generator (headless default 1)")->check(CLI::NonNegativeNumber);
  app.add_option("--robot", o.robot, "A child robot taps, drags, rubs and presses back at random, RATE events a second")
      ->check(CLI::PositiveNumber);
  bool gate = false;
  auto* gateFlag = app.add_flag("--grown-up-gate,!--no-grown-up-gate", gate,
                                "Ask a grown-up before a link leaves the game (default: on in a window, off headless)");
  CLI11_PARSE(app, argc, argv);
  // Left unset when neither form of the flag is given, so GateStage can choose by headless.
  if (gateFlag->count()) o.grownUpGate = gate;

  if (!checkScene.empty()) {
    auto errors = checkSceneFile(checkScene);
    for (auto& e : errors) std::cerr << e << '\n';
    if (errors.empty()) std::cout << checkScene << ": ok\n";
    return errors.empty() ? 0 : 1;
  }
  if (app.count("--screenshot-every")) {
    if (every.first <= 0 || every.second.empty()) {
      std::cerr << "--screenshot-every takes a frame count above 0 and a folder\n";
      return 2;
    }
    o.screenshotEvery = every.first;
    o.screenshotDir = every.second;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed: "1200x600" gives 3, "1200x" gives 2, and "1200x600p"
    // gives 4 because `extra` catches the trailing character.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 ||
        h > 8192) {
      std::cerr << "--size takes WIDTHxHEIGHT, for example 1200x600\n";
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  // The option refuses negatives, so below zero means no seed was given; in a window it stays so.
  if (o.headless && o.seed < 0) o.seed = 1;
  // Under the sanitizers the process ends the normal way, so their leak check still runs.
#if defined(__SANITIZE_ADDRESS__)
  ownProcess = false;
#endif
  o.endProcessAtExit = ownProcess;
  return runGame(o);
}

}  // namespace game
