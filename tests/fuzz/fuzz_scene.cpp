// Fuzz target: a scene or template file as an author (or a broken tool) might write it, through the
// loader of the real game with every component type registered and the game's own assets. A document
// with a "template" object is spawned as a template, anything else is loaded as a scene and, when it
// loads, run for two frames. Nothing may crash; a refused scene leaves the world as it was, and every
// error names the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
game::Runtime& runtime() {
  static game::Runtime* rt = [] {
    eng::Log::setEcho(false);
    game::RuntimeOptions o;
    o.dataDir = ":memory:";
    return new game::Runtime(o);  // kept for the whole run: its start-up is the slow part
  }();
  return *rt;
}

void clearWorld(eng::World& w) {
  for (eng::GameObject* r : std::vector<eng::GameObject*>(w.roots())) w.destroy(r);
  w.step(0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::Runtime& rt = runtime();
  eng::World& w = rt.world;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = "scenes/Fuzz.json";

  eng::json doc = eng::json::parse(text, nullptr, false);
  if (doc.is_object() && doc.contains("template") && doc["template"].is_object()) {
    auto t = std::make_shared<eng::ObjectTemplate>();
    t->file = "templates/Fuzz.json";
    t->root = doc["template"];
    size_t before = w.objectCount();
    eng::GameObject* o = w.spawn(t, eng::Vec3{1, 2, 0});
    if (!o) FUZZ_CHECK(w.objectCount() == before);
  } else {
    size_t before = w.objectCount();
    std::string sceneBefore = w.sceneName();
    std::vector<std::string> errors = w.loadSceneJson(text, file, "Fuzz");
    for (const auto& e : errors) FUZZ_CHECK(e.rfind(file, 0) == 0);
    if (!errors.empty()) {
      FUZZ_CHECK(w.objectCount() == before && w.sceneName() == sceneBefore);
    } else {
      w.step(1.0f / 60.0f);
      w.step(1.0f / 60.0f);
    }
  }
  clearWorld(w);
  eng::Log::clear();
  return 0;
}
