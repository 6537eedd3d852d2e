// --dump-scene: the scene tree as JSON, for scripts and tests that check what a run left on screen.
#include <cmath>

#include "main/Runner.h"

namespace game {

namespace {

// Widens to double before scaling, so float noise drops out of the JSON: 0.1f, about 0.100000001,
// scales to 1000.00001, rounds to 1000 and is written as 0.1.
double rounded(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

// Recurses depth first through the children. The caller does the pendingRemoval() test, here for
// children and in sceneTree() for roots, so skipping an object drops its whole subtree.
nlohmann::ordered_json objectNode(const eng::GameObject& o) {
  nlohmann::ordered_json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  j["activeInScene"] = o.activeInScene();
  eng::Vec3 p = o.worldPosition();
  j["position"] = {rounded(p.x), rounded(p.y), rounded(p.z)};
  const eng::Renderer* r = o.get<eng::Renderer>();
  // Null marks an object without a renderer, which a 0 could not tell from a real sorting order of
  // 0.
  j["sortingOrder"] = r ? nlohmann::ordered_json(r->sortingOrder) : nlohmann::ordered_json(nullptr);
  auto comps = nlohmann::ordered_json::array();
  for (const auto& c : o.components()) {
    if (c->pendingRemoval()) continue;
    nlohmann::ordered_json cj;
    cj["type"] = c->type() ? c->type()->name : std::string("?");
    cj["enabled"] = c->enabled();
    comps.push_back(cj);
  }
  j["components"] = comps;
  auto kids = nlohmann::ordered_json::array();
  for (const eng::GameObject* ch : o.children())
    if (!ch->pendingRemoval()) kids.push_back(objectNode(*ch));
  j["children"] = kids;
  return j;
}

}  // namespace

// The ordered JSON type keeps keys in the order they are assigned here, so reordering these lines
// changes the output.
nlohmann::ordered_json sceneTree(const eng::World& world) {
  nlohmann::ordered_json root;
  root["scene"] = world.sceneName();
  root["frame"] = world.frameCount();
  root["time"] = world.time();
  auto objs = nlohmann::ordered_json::array();
  for (const eng::GameObject* o : world.roots())
    if (!o->pendingRemoval()) objs.push_back(objectNode(*o));
  root["objects"] = objs;
  return root;
}

}  // namespace game
