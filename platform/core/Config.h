// Run-wide settings that components read: where the maker's server is, which scene starts.
#pragma once
#include <string>

namespace eng {

struct AppConfig {
  /// Base address of the maker's server ("http://127.0.0.1:8765"); components join paths to it.
  std::string serverUrl;
  /// The first scene of the game.
  std::string startScene = "Splash";
  bool headless = true;
};

}  // namespace eng
