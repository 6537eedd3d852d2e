// robot: the child robot's figures. It mashes the grown-up gate and the game, headless and with the
// gate on, as a small child would, and prints what got through:
//   robot gate   chance passes of the gate per answered sum, and over ten hours of mashing
//   robot quit   whether mashing quits the game from "Home" and with the quit dialog up
//   robot mute   whether mashing any level mutes the game
//   robot all    all three
// Every run is seeded (--seed), so the same command prints the same figures.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "main/Robot.h"
#include "main/Runner.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/GrownUpGate.h"
#include "platform/sdl/PointerQueue.h"

namespace {

using eng::sdl::GrownUpGate;

const eng::Vec2 kScreen{1000, 600};

struct GateFigures {
  uint64_t sums = 0, passes = 0;
};

/// Random pad taps straight on the gate: every key of the pad (the close key too) as likely, until
/// `sums` answers were given. Rests are skipped over: they change when a sum comes, not its odds.
GateFigures padTaps(uint64_t sums, uint64_t seed) {
  GrownUpGate gate(static_cast<uint32_t>(seed));
  std::mt19937_64 rng(seed ^ 0x9e3779b97f4a7c15ull);
  std::uniform_int_distribution<int> key(0, GrownUpGate::kKeys - 1);
  GateFigures f;
  int64_t now = 0;
  while (gate.answers() < sums) {
    if (!gate.showing()) gate.show(now);
    if (gate.resting(now)) {
      now = gate.restUntil();
      gate.update(now);
    }
    gate.key(key(rng), now);
    if (!gate.showing() && gate.answeredRight()) ++f.passes;
  }
  f.sums = gate.answers();
  return f;
}

struct MashFigures {
  uint64_t sums = 0, passes = 0, events = 0;
  double seconds = 0;
};

/// The robot on a gate that is shown again the moment it closes (the worst case: in the game a child
/// must find a control that asks for it first), for `hours` of real time in frames of 1/60 s.
MashFigures mashGate(double hours, double rate, uint64_t seed) {
  GrownUpGate gate(static_cast<uint32_t>(seed));
  game::Robot robot(rate, seed);
  eng::sdl::PointerQueue queue;
  eng::InputState in;
  MashFigures f;
  const uint64_t frames = static_cast<uint64_t>(hours * 3600 * 60);
  for (uint64_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / 60;
    int64_t now = static_cast<int64_t>(i * 1000 / 60);
    if (!gate.showing()) gate.show(now);
    robot.beforeFrame(queue, kScreen, t);
    queue.fill(in);
    f.events += in.pressed + in.released + in.back;
    if (in.back) gate.back();
    gate.pointer(in.screenPos, in.pressed, in.released, kScreen, now);
    gate.update(now);
    if (!gate.showing() && gate.answeredRight()) ++f.passes;
  }
  f.sums = gate.answers();
  f.seconds = static_cast<double>(frames) / 60;
  return f;
}

int countPrefix(const std::string& prefix) {
  int n = 0;
  for (const auto& l : eng::Log::lines())
    if (l.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

struct RunFigures {
  int runs = 0, quits = 0, mutes = 0, leftLevel = 0;
  int gates = 0, quitAsks = 0, sums = 0, passes = 0;
  double seconds = 0;
};

/// One headless run of the game with the gate on, the robot mashing from the first frame. `watch`
/// is called after every frame and returns false to end the run.
void gameRun(const std::string& scene, double seconds, double rate, uint64_t seed, RunFigures& fig,
             const std::function<bool(eng::World&)>& watch) {
  eng::Log::clear();
  game::RunOptions o;
  o.headless = true;
  o.mute = true;
  o.scene = scene;
  o.dataDir = ":memory:";
  o.grownUpGate = true;
  o.robot = rate;
  o.seed = static_cast<long long>(seed);
  o.frames = static_cast<int>(seconds * 60);
  bool stopped = false;
  uint64_t frames = 0;
  // The game echoes its log to standard output; here only the figures go there.
  std::ostringstream quiet;
  std::streambuf* out = std::cout.rdbuf(quiet.rdbuf());
  o.afterFrame = [&](eng::World& w, bool) {
    ++frames;
    if (stopped) return;
    if (!watch(w)) {
      stopped = true;
      w.service<eng::GameDevice>()->quit();  // ends the run at this frame's end
    }
  };
  game::runGame(o);
  std::cout.rdbuf(out);
  ++fig.runs;
  fig.seconds += static_cast<double>(frames) / 60;
  fig.gates += countPrefix("Grown-up gate: asks before");
  fig.quitAsks += countPrefix("Grown-up gate: asks before sending QuitGame");
  fig.sums += countPrefix("Grown-up gate: wrong answer") + countPrefix("Grown-up gate: right answer");
  fig.passes += countPrefix("Grown-up gate: right answer");
}

void printRuns(const char* what, const RunFigures& f) {
  std::printf("  %-22s %4d runs, %7.0f s mashed: %d quit, %d muted; the gate asked %d times (%d to quit), %d sums "
              "answered, %d passed\n",
              what, f.runs, f.seconds, f.quits, f.mutes, f.gates, f.quitAsks, f.sums, f.passes);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The child robot's figures: mashing the grown-up gate and the game"};
  app.require_subcommand(1);
  uint64_t seed = 1;
  double rate = 4;
  app.add_option("--seed", seed, "first seed of the runs");
  app.add_option("--rate", rate, "the robot's events a second (presses, releases, back keys)")->check(CLI::PositiveNumber);
  uint64_t sums = 1000000;
  double hours = 10;
  int runs = 100;
  double seconds = 60;
  for (auto* cmd : {app.add_subcommand("gate", "chance passes of the gate"), app.add_subcommand("all", "every figure")}) {
    cmd->add_option("--sums", sums, "sums answered by random pad taps")->check(CLI::PositiveNumber);
    cmd->add_option("--hours", hours, "hours of mashing a gate that is always up")->check(CLI::PositiveNumber);
  }
  for (auto* cmd : {app.add_subcommand("quit", "does mashing quit the game"),
                    app.add_subcommand("mute", "does mashing a level mute the game"), app.get_subcommand("all")}) {
    cmd->add_option("--runs", runs, "runs of each kind")->check(CLI::PositiveNumber);
    cmd->add_option("--seconds", seconds, "seconds of mashing in each run")->check(CLI::PositiveNumber);
  }
  CLI11_PARSE(app, argc, argv);
  const std::string cmd = app.get_subcommands().front()->get_name();
  eng::Log::setEcho(false);
  eng::Log::setCapture(true);
  std::string line;
  for (int i = 0; i < argc; ++i) line += std::string(i ? " " : "") + argv[i];
  std::printf("%s\n", line.c_str());

  if (cmd == "gate" || cmd == "all") {
    GateFigures pad = padTaps(sums, seed);
    double rateOfPass = static_cast<double>(pad.passes) / static_cast<double>(pad.sums);
    std::printf("gate, random pad taps: %llu sums answered, %llu passed by chance: %.3f in 1000 (goal: at most 1)\n",
                static_cast<unsigned long long>(pad.sums), static_cast<unsigned long long>(pad.passes),
                rateOfPass * 1000);
    MashFigures mash = mashGate(hours, rate, seed);
    double perHour = static_cast<double>(mash.sums) / (mash.seconds / 3600);
    std::printf("gate, the robot (%.2f events/s) on a gate that is always up, %.0f h: %llu sums answered (%.1f an "
                "hour under the rest), %llu passed\n",
                mash.events / mash.seconds, hours, static_cast<unsigned long long>(mash.sums), perHour,
                static_cast<unsigned long long>(mash.passes));
    std::printf("gate, expected chance passes in 10 h of mashing: %.1f sums an hour x 10 h x %.6f = %.3f (goal: at "
                "most 0.1)\n",
                perHour, rateOfPass, perHour * 10 * rateOfPass);
  }

  if (cmd == "quit" || cmd == "all") {
    std::printf("quit, the robot (%.2f events/s) with the gate on, headless, %d runs of %.0f s each:\n", rate, runs,
                seconds);
    RunFigures home, dialog;
    auto quitWatch = [](RunFigures& f, bool keepDialog) {
      return [&f, keepDialog](eng::World& w) {
        if (w.service<eng::GameDevice>()->quitRequested()) {
          ++f.quits;
          return false;
        }
        if (keepDialog && w.sceneName() == "Home" && !w.find("DialogQuit"))
          if (auto* camera = w.find("Main Camera")) camera->sendMessage("showQuitDialog");
        return true;
      };
    };
    for (int i = 0; i < runs; ++i) {
      gameRun("Home", seconds, rate, seed + static_cast<uint64_t>(i), home, quitWatch(home, false));
      gameRun("Home", seconds, rate, seed + static_cast<uint64_t>(i), dialog, quitWatch(dialog, true));
    }
    printRuns("from Home:", home);
    printRuns("quit dialog kept up:", dialog);
  }

  if (cmd == "mute" || cmd == "all") {
    std::printf("mute, the robot (%.2f events/s) with the gate on, headless, %d runs of %.0f s in each level "
                "(a run ends when it leaves for Home):\n",
                rate, runs, seconds);
    for (int level = 0; level <= 8; ++level) {
      RunFigures f;
      std::string scene = "Play" + std::to_string(level);
      for (int i = 0; i < runs; ++i) {
        // Each level's runs have seeds of their own, so no two levels see the same taps.
        uint64_t runSeed = seed + static_cast<uint64_t>(level) * 1000003u + static_cast<uint64_t>(i);
        gameRun(scene, seconds, rate, runSeed, f, [&f](eng::World& w) {
          auto* prefs = w.service<eng::PrefStore>();
          if (prefs->getInt("IsSound") != 0 || prefs->getInt("MusicOff") == 1 || prefs->getInt("EffectsOff") == 1) {
            ++f.mutes;
            return false;
          }
          if (w.sceneName() == "Home") {
            ++f.leftLevel;
            return false;
          }
          return true;
        });
      }
      printRuns((scene + ":").c_str(), f);
      std::printf("  %-22s %d runs left for Home\n", "", f.leftLevel);
    }
  }
  return 0;
}
