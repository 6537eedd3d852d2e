// Opens one level directly, for a level that no menu launch reaches (the first, easy level and the
// finale): put it beside a ButtonControl whose MethodCallback is "Open", so the button keeps its click,
// its "Privacy" and pause tests, and this component only names the scene.
#pragma once
#include <string>

#include "platform/core/World.h"

class OpenLevel : public eng::Component {
 public:
  /// The scene to open: one of the game's scenes that are loaded by name ("Play0" to "Play8", "Home",
  /// "Loading", "Intro", "HomeLoading"); any other name is an error of the scene file.
  std::string scene;

  /// Loads `scene` at the end of this frame; no preference key is written.
  void Open();
};
