// Fuzz target: the script reader of the headless runner (--script FILE), then the script played into a
// pointer queue over a bare world for a few frames. Nothing may crash; a script with an error keeps no
// event, every error names the file and a line, and every event is one a player can give.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "main/Script.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  game::Script s = game::Script::parse(text, "fuzz.txt", errors);
  FUZZ_CHECK(errors.empty() || s.events.empty());
  for (const auto& e : errors) FUZZ_CHECK(e.rfind("fuzz.txt:", 0) == 0);
  for (const auto& e : s.events) {
    FUZZ_CHECK(e.line >= 1);
    FUZZ_CHECK(e.byFrame ? e.frame >= 1 : (std::isfinite(e.time) && e.time >= 0));
    if (e.hasPoint) FUZZ_CHECK(!std::isnan(e.point.x) && !std::isnan(e.point.y));
  }

  eng::World world;
  eng::sdl::PointerQueue queue;
  game::ScriptPlayer player(std::move(s));
  for (int frame = 0; frame < 8 && !player.finished(); ++frame) {
    player.beforeFrame(world, queue);
    queue.fill(world.input());
    world.step(1.0f / 60.0f);
  }
  return 0;
}
