// The game executable: command line, the window runner and the headless runner.
#pragma once
#include <string>
#include <vector>

namespace game {

/// Checks a scene or template file without starting the game; returns its errors.
std::vector<std::string> checkSceneFile(const std::string& file);

int runMain(int argc, char** argv);

}  // namespace game
