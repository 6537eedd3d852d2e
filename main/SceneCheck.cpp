// --check-scene: a scene or template file loaded as the game would, then the authoring checks its
// component types declare; every error is returned, nothing is started.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "main/Runner.h"
#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Session.h"

namespace game {

namespace {

/// A template's references may name objects of the scene it is spawned into, so it is checked by
/// spawning it into each authored scene that names it (scenes/ beside its templates/ folder), or alone
/// when none does.
std::vector<std::string> checkTemplate(Runtime& rt, const std::string& file, nlohmann::json root) {
  namespace fs = std::filesystem;
  auto t = std::make_shared<eng::ObjectTemplate>();
  t->file = file;
  t->root = std::move(root);
  std::vector<std::string> hosts;
  fs::path scenes = fs::path(file).parent_path().parent_path() / "scenes";
  std::string name = "templates/" + fs::path(file).filename().string();
  std::error_code ec;
  for (auto& e : fs::directory_iterator(scenes, ec)) {
    std::string text;
    if (e.path().extension() == ".json" && eng::readFile(e.path().string(), text) &&
        text.find(name) != std::string::npos)
      hosts.push_back(e.path().string());
  }
  std::sort(hosts.begin(), hosts.end());
  std::vector<std::string> errors;
  if (hosts.empty()) {
    rt.world.loadSceneJson(R"({"objects": []})", file, "template");
    rt.world.spawn(t, errors);
  }
  for (auto& host : hosts) {
    if (!rt.world.loadSceneFile(host).empty()) continue;  // the scene's own check reports it
    rt.world.spawn(t, errors);
    if (!errors.empty()) break;
  }
  return errors;
}

}  // namespace

std::vector<std::string> checkSceneFile(const std::string& file) {
  // Sounds load through the mixer as in the game (OGG too), on the dummy driver.
  eng::sdl::Session sdl({.headless = true, .video = false, .audio = true});
  std::unique_ptr<eng::sdl::MixerAudio> mixer;
  if (!eng::sdl::MixerAudio::isOpen()) mixer = std::make_unique<eng::sdl::MixerAudio>();
  RuntimeOptions o;
  o.dataDir = ":memory:";
  Runtime rt(o);
  if (eng::sdl::MixerAudio::isOpen()) rt.useMixerSounds();
  eng::Log::setEcho(false);
  std::vector<std::string> errors;
  std::string text;
  nlohmann::json j;
  if (rt.assets.readBytes(file, text)) j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_object() && j.contains("template") && j["template"].is_object()) {
    errors = checkTemplate(rt, file, std::move(j["template"]));
  } else {
    errors = rt.world.loadSceneFile(file);
  }
  if (!errors.empty()) return errors;
  // The scene loads; now the authoring checks that its component types declare.
  rt.world.forEachObject([&](eng::GameObject& o) {
    for (const auto& c : o.components()) {
      if (!c->type() || !c->type()->validate) continue;
      std::vector<std::string> problems;
      c->type()->validate(*c, problems);
      for (auto& p : problems) errors.push_back(file + ": " + o.path() + ": " + c->type()->name + ": " + p);
    }
  });
  return errors;
}

}  // namespace game
