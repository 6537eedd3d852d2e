/*
 * Runs the game's own runtime without a window over a throwaway folder and turns a test's calls
 * into stepped frames. Input calls such as press() and release() only write into the world's
 * input; nothing answers them until the next step(), which is why a tap costs two steps. The log
 * and the random seed are static state shared by the whole process, so each new harness sets them
 * afresh.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace test {

std::string makeTempDir() {
  char tmpl[] = "/tmp/game-test-XXXXXX";
  char* d = mkdtemp(tmpl);
  return d ? d : "/tmp";
}

std::vector<std::string> sceneNames() {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(std::string(GAME_TEST_DIR) + "/../assets/scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
game::RuntimeOptions options(const std::string& temp, std::vector<std::string> languages) {
  game::RuntimeOptions o;
  // The lambda holds its own copy of the list, as the runtime may ask for it long after this
  // function has returned.
  o.systemLanguages = [languages] { return languages; };
  o.headless = true;
  o.dataDir = temp + "/data";
  o.assetRoots = {std::string(GAME_BINARY_DIR) + "/assets", std::string(GAME_TEST_DIR) + "/../assets",
                  std::string(GAME_TEST_DIR) + "/fixtures"};
  return o;
}
}  // namespace

// Members initialise in the order of their declaration: the folder must exist before the runtime
// is given it, and the references are bound into the finished runtime.
Harness::Harness(std::vector<std::string> systemLanguages)
    : temp(makeTempDir()),
      rt(std::make_unique<game::Runtime>(options(temp, std::move(systemLanguages)))),
      world(rt->world),
      assets(rt->assets),
      prefs(*rt->prefs),
      device(rt->device),
      sounds(rt->world.silentAudio()) {
  eng::Log::setEcho(false);
  eng::Log::setCapture(true);
  eng::Log::clear();
  eng::Random::seed(1);
}

Harness::~Harness() {
  sounds.stop();  // the world's silent audio goes with the runtime
  // The runtime ends before its folder is removed, so files it may still hold or write go with the
  // folder. The error code keeps a failed removal from throwing out of the destructor.
  rt.reset();
  std::error_code ec;
  std::filesystem::remove_all(temp, ec);
}

void Harness::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world.step(dt);
}

void Harness::paceFrame() { std::this_thread::sleep_for(std::chrono::microseconds(16667)); }

void Harness::settleNetwork() {
  for (int i = 0; i < 10000 && rt->http.running() > 0; ++i) {
    rt->http.poll();
    if (rt->http.running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Adding a half rounds to the nearest frame, so a product that falls just under a whole number
// loses none: 3 s gives 180.5, cut to 180.
void Harness::run(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

void Harness::press(eng::Vec2 p) {
  auto& in = world.input();
  in.screenPos = world.worldToScreen({p.x, p.y, 0});
  in.pressed = true;
  in.down = true;
}

void Harness::moveTo(eng::Vec2 p) { world.input().screenPos = world.worldToScreen({p.x, p.y, 0}); }

// Leaves the position alone, so the release comes where the last press() or moveTo() put the
// pointer.
void Harness::release() {
  auto& in = world.input();
  in.released = true;
  in.down = false;
}

void Harness::tap(eng::Vec2 p) {
  press(p);
  step();
  release();
  step();
}

void Harness::back() { world.input().back = true; }

void Harness::load(const std::string& sceneName) {
  for (auto& e : world.loadSceneNow(sceneName)) ADD_FAILURE() << e;
}

void Harness::loadJson(const std::string& text, const std::string& name) {
  for (auto& e : tryLoadJson(text, name)) ADD_FAILURE() << e;
}

// Hands the errors back instead of failing the test, for scenes that are meant to be refused.
std::vector<std::string> Harness::tryLoadJson(const std::string& text, const std::string& name) {
  return world.loadSceneJson(text, name + ".json", name);
}

std::vector<std::string> Harness::playsOn(const std::string& object) const {
  std::vector<std::string> r;
  for (auto& p : sounds.plays())
    if (p.object == object) r.push_back(p.clip);
  return r;
}

}  // namespace test
