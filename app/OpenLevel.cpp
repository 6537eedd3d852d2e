#include "app/OpenLevel.h"

#include <algorithm>
#include <array>

namespace {
// A typo here would otherwise show up only as a button that opens nothing, long after the scene loaded.
constexpr std::array<const char*, 13> kScenes = {"Play0", "Play1", "Play2", "Play3", "Play4",
                                                  "Play5", "Play6", "Play7", "Play8", "Home",
                                                  "Loading", "Intro", "HomeLoading"};
}  // namespace

void OpenLevel::Open() {
  if (scene.empty()) return;
  world().loadScene(scene);
}

ENG_COMPONENT(OpenLevel) {
  b.custom("scene",
           [](OpenLevel& c, const eng::json& v, eng::LoadContext& ctx) {
             if (!v.is_string()) return ctx.error("expected a scene name");
             std::string name = v.get<std::string>();
             if (std::none_of(kScenes.begin(), kScenes.end(), [&](const char* s) { return name == s; }))
               return ctx.error("\"" + name + "\" is not a scene of the game");
             c.scene = name;
           })
      .method("Open", &OpenLevel::Open);
}
