// The game executable: command line, the window runner and the headless runner.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace game {

/// Checks a scene or template file without starting the game; returns its errors.
std::vector<std::string> checkSceneFile(const std::string& file);

/// What one run of the game does (the command line's options; docs/running.md).
struct RunOptions {
  /// No window: the offscreen video driver and the dummy audio driver, frames of exactly 1/60 s.
  bool headless = false;
  /// Stop after this many frames (negative: run until the game quits or the window closes).
  int frames = -1;
  std::string scene;  // start here instead of the splash
  std::string dataDir;
  std::string serverUrl = GAME_SERVER_URL;  // the build's server unless --server names another
  std::string screenshot;  // PNG of the last frame
  int screenshotEvery = 0;
  std::string screenshotDir;  // with screenshotEvery: frame_000030.png ... every N frames
  std::string dumpScene;      // the scene tree as JSON at exit
  std::string script;         // timed pointer and key events
  int width = 1000;
  int height = 600;
  bool mute = false;  // no sound device: audio only keeps time
  /// Seed of the shared random generator (negative: from the device). Headless runs default to a
  /// fixed seed, so the same run draws the same pictures every time and on every machine. It also
  /// fixes the grown-up gate's sums; without it they come from the system's random device.
  long long seed = -1;
  /// A grown-up answers a sum before a link leaves the game. Unset: on in a window, off headless.
  std::optional<bool> grownUpGate;
  /// CA certificates (PEM) for HTTPS, read through SDL's streams and handed to libcurl in memory;
  /// empty: the system's. Android has no system file libcurl reads, so there it is the packed asset.
#ifdef __ANDROID__
  std::string caBundle = "certs/ca-certificates.crt";
#else
  std::string caBundle;
#endif
  /// Asset folders searched before the game's own (a test's scenes).
  std::vector<std::string> assetRoots;
  /// Headless, once the world and its preference store have closed, the process ends at once instead
  /// of shutting SDL down: closing the audio device waits for two of its buffers to drain, longer
  /// than the rest of a one-frame run. Only for the game's own process (main()), never in a test's.
  bool endProcessAtExit = false;
  /// Called after every frame of the run, whether the world stepped or not; `held`: the gate, the
  /// parents' corner or the resting screen is up at the frame's end (tests).
  std::function<void(eng::World& world, bool held)> afterFrame;
  /// The child robot (--robot): this many events a second (presses, releases, back keys) at random
  /// all over the screen, seeded by `seed`; 0: none.
  double robot = 0;
  /// Real time in milliseconds since the Unix epoch, on which the gate's rest and the play-time
  /// reminder count. Unset: the system's clock in a window; headless, the system's time at the start
  /// plus 1/60 s for every frame, so a headless run counts as it steps.
  std::function<int64_t()> clock;
};

/// Runs the game; returns the process's exit code.
int runGame(const RunOptions& options);

/// The scene tree as --dump-scene writes it: per object its path, name, tag, active flag, world
/// position, sorting order, component types with their enabled flag, and children.
nlohmann::ordered_json sceneTree(const eng::World& world);

/// The command line's run. `ownProcess`: the caller is main() and the process ends with the run
/// (RunOptions::endProcessAtExit for headless runs).
int runMain(int argc, char** argv, bool ownProcess = false);

}  // namespace game
