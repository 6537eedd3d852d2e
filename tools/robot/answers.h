// robot answers: does every press get an answer a child can see or hear within six frames? Each level
// is played headless by the game's runner up to each of its stages by its own script
// (tests/scripts/<level>.script, cut at each of its comment lines and after its end, on the success
// display), and from there the child robot mashes it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "main/Runner.h"

namespace robot {

/// A run of the robot's: headless, silent, with the gate on, a store in memory, seeded.
game::RunOptions headlessRun(const std::string& scene, uint64_t seed);
/// Runs the game with its log echo kept off standard output, where only the figures go.
int runQuietly(const game::RunOptions& o);

struct AnswerFigures {
  int runs = 0;
  /// Presses made while the game ran (not under the quit dialog or the gate), whose six frames the run
  /// saw to their end.
  uint64_t presses = 0;
  /// Of those, followed within six frames (the press's own and the five after it) by a sound starting,
  /// or by a drawn picture appearing, going, moving, growing, turning or changing colour or picture...
  uint64_t answered = 0;
  /// ...of a picture that had stood still for the six frames before the press (a bobbing hint or
  /// falling confetti, which move anyway, do not count here).
  uint64_t fresh = 0;
  /// Presses under the quit dialog or the gate, left out.
  uint64_t paused = 0;
  /// One line for each press without a fresh answer.
  std::vector<std::string> misses;
};

/// One level, `seconds` of the robot (`rate` events a second, seeded from `seed`) from each stage.
AnswerFigures measureAnswers(const std::string& level, double seconds, double rate, uint64_t seed);

}  // namespace robot
