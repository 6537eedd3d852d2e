#include "main/Runner.h"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "main/Runtime.h"
#include "main/Script.h"
#include "platform/ads/AdMarks.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/sdl/DataFolder.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Drawer.h"
#include "platform/sdl/FileStreams.h"
#include "platform/sdl/GrownUpGate.h"
#include "platform/sdl/GrownUpGateView.h"
#include "platform/sdl/Lifecycle.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/PointerTracker.h"
#include "platform/sdl/Session.h"

namespace game {

namespace {

constexpr float kHeadlessDt = 1.0f / 60.0f;

double rounded(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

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

bool writeText(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string everyPath(const std::string& dir, uint64_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
  return (std::filesystem::path(dir) / name).string();
}

}  // namespace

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

namespace {

/// The house ads sit above every scene, in screen pixels.
void drawAds(SDL_Renderer* r, eng::sdl::SceneDrawer& drawer, const eng::ads::HouseAds::Overlay& o) {
  auto blit = [&](const eng::TexturePtr& t, const eng::ads::ScreenRect& at) {
    if (!t) return;
    if (SDL_Texture* tex = drawer.textureFor(*t)) {
      SDL_FRect dst{at.x, at.y, at.w, at.h};
      SDL_RenderCopyF(r, tex, nullptr, &dst);
    }
  };
  if (o.bannerVisible) blit(o.banner, o.bannerRect);
  if (o.interstitialShowing) {
    auto b = o.backdrop;
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(b.r * 255), static_cast<Uint8>(b.g * 255),
                           static_cast<Uint8>(b.b * 255), static_cast<Uint8>(b.a * 255));
    SDL_RenderFillRect(r, nullptr);
    blit(o.interstitial, o.interstitialRect);
    blit(o.closeButton, o.closeRect);
  }
  eng::ads::drawMarks(drawer, o);
}

}  // namespace

int runGame(const RunOptions& opt) {
  eng::Log::setEcho(true);

  std::optional<ScriptPlayer> player;
  if (!opt.script.empty()) {
    std::vector<std::string> errors;
    Script s = Script::load(opt.script, errors, &eng::sdl::readStream);
    for (auto& e : errors) std::cerr << e << '\n';
    if (!errors.empty()) return 2;
    player.emplace(std::move(s));
  }

  std::string caBundle;
  if (!opt.caBundle.empty() && !eng::sdl::readStream(opt.caBundle, &caBundle)) {
    std::cerr << "cannot read the CA bundle " << opt.caBundle << '\n';
    return 2;
  }

  eng::sdl::Session sdl({.headless = opt.headless, .video = true, .audio = !opt.mute});
  if (!sdl.videoOk()) {
    std::cerr << "cannot start SDL: " << sdl.error() << '\n';
    return 1;
  }
  eng::sdl::Display display;
  std::string err;
  eng::sdl::DisplayOptions dopt;
  dopt.width = opt.width;
  dopt.height = opt.height;
  dopt.headless = opt.headless;
  if (!display.open(dopt, err)) {
    std::cerr << err << '\n';
    return 1;
  }

  std::unique_ptr<eng::sdl::MixerAudio> mixer;
  if (!opt.mute) {
    mixer = std::make_unique<eng::sdl::MixerAudio>();
    if (!mixer->ok()) {
      eng::Log::line("Audio: " + mixer->error() + "; the game runs silent");
      mixer.reset();
    }
  }

  // Destroyed in reverse: the world (and its textures and sounds) first, then the drawer.
  eng::sdl::SceneDrawer drawer(display.renderer());
  RuntimeOptions ro;
  ro.headless = opt.headless;
  ro.dataDir = opt.dataDir.empty() ? eng::sdl::playerDataDir() : opt.dataDir;
  ro.serverUrl = opt.serverUrl;
  ro.caBundle = std::move(caBundle);
  if (!opt.scene.empty()) ro.startScene = opt.scene;
  if (!opt.assetRoots.empty()) {
    ro.assetRoots = opt.assetRoots;
    for (auto& root : Runtime::defaultAssetRoots()) ro.assetRoots.push_back(root);
  }
  auto runtime = std::make_unique<Runtime>(ro);
  Runtime& rt = *runtime;
  eng::World& world = rt.world;
  if (opt.seed >= 0) eng::Random::seed(static_cast<uint64_t>(opt.seed));
  if (mixer) {
    rt.useMixerSounds();
    world.setAudio(mixer.get());
  }
  world.setScreenSize(display.outputSize());
  // The desktop's ads are the maker's own, served with the rest from its server.
  auto house = std::make_unique<eng::ads::HouseAds>(rt.http, rt.config.serverUrl);
  eng::ads::HouseAds* houseAds = house.get();
  house->setDevice(&rt.device);  // a tap on the interstitial opens the advertiser's link
  rt.setAds(std::move(house));

  auto errors = rt.start();
  for (auto& e : errors) eng::Log::line(e);
  if (!errors.empty()) return 1;

  // The grown-up gate: links asked for in a frame wait for it; while it is up the world stands still.
  const bool gateOn = opt.grownUpGate.value_or(!opt.headless);
  rt.device.setLinkGate(gateOn);
  eng::sdl::GrownUpGate gate(opt.seed >= 0 ? static_cast<uint32_t>(opt.seed) : std::random_device{}());
  std::unique_ptr<eng::sdl::GrownUpGateView> gateView;
  if (gateOn) {
    gateView = std::make_unique<eng::sdl::GrownUpGateView>(
        display.renderer(),
        eng::sdl::GrownUpGateView::fontFiles(ro.assetRoots.empty() ? Runtime::defaultAssetRoots() : ro.assetRoots));
    if (!gateView->ready()) eng::Log::line("Grown-up gate: " + gateView->error() + "; links stay closed");
  }
  eng::InputState gateInput;  // the pointer while the gate has it
  uint64_t gateFrames = 0;    // frames the world stood still for the gate
  double gateTime = 0;

  eng::sdl::PointerQueue queue;
  eng::sdl::PointerTracker tracker(queue);
  // Headless, no system event can send the game to the background.
  eng::sdl::Lifecycle life(opt.headless ? nullptr : display.window(), opt.headless ? nullptr : mixer.get());
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  const double interval = 1.0 / display.refreshRate();
  // The gate holds the sound as the background does; neither touches the game's own pause.
  auto holdSound = [&] {
    if (mixer) mixer->setSuspended(life.background() || gate.showing());
  };
  // Back from the background the clock restarts, so the first frame is an ordinary one.
  life.onChange = [&](bool background) {
    if (!background) last = SDL_GetPerformanceCounter();
    holdSound();
  };
  auto gateFrame = [&](float dt) {
    queue.fill(gateInput);
    if (gateInput.back) gate.back();
    gate.pointer(gateInput.screenPos, gateInput.pressed, gateInput.released, world.screenSize());
    rt.http.poll();  // requests go on while the world stands still, so none times out meanwhile
    ++gateFrames;
    gateTime += dt;
    if (gate.showing()) return;
    if (gate.answeredRight()) {
      eng::Log::line("Grown-up gate: right answer, opening " + gate.link());
      rt.device.handOn(gate.link());
    } else {
      eng::Log::line("Grown-up gate: closed without opening " + gate.link());
    }
    holdSound();
  };
  auto openGate = [&] {
    auto link = rt.device.takeGatedLink();
    if (!link) return;
    if (!gateView || !gateView->ready()) {
      eng::Log::line("Grown-up gate: cannot be shown, not opening " + *link);
      return;
    }
    gate.show(*link);
    gateInput = world.input();  // the press that opened it is still held: its release is the gate's
    eng::Log::line("Grown-up gate: asks before opening " + *link);
    holdSound();
  };
  auto drawAll = [&] {
    drawer.draw(world);
    drawAds(display.renderer(), drawer, houseAds->overlay(world.screenSize()));
    if (gate.showing() && gateView) gateView->draw(gate, world.screenSize());
  };
  auto handle = [&](const SDL_Event& e) {
    tracker.setScreen(display.outputSize(), display.pixelScale());
    tracker.handle(e);
    if (!opt.headless || e.type == SDL_QUIT) life.handle(e);
  };

  int status = 0;
  auto shoot = [&](const std::string& file) {
    std::string e;
    if (!display.savePng(file, e)) {
      eng::Log::line("Screenshot: " + e);
      status = 1;
    }
  };
  if (opt.screenshotEvery > 0) {
    std::error_code ec;
    std::filesystem::create_directories(opt.screenshotDir, ec);
  }

  uint64_t frames = 0;
  while (!life.quitRequested() && (opt.frames < 0 || frames < static_cast<uint64_t>(opt.frames))) {
    SDL_Event e;
    if (life.background()) {
      // Nothing runs or draws until the app is back; wait for the system to say so.
      if (SDL_WaitEventTimeout(&e, 250)) handle(e);
      while (SDL_PollEvent(&e)) handle(e);
      continue;
    }
    while (SDL_PollEvent(&e)) handle(e);
    if (life.quitRequested() || life.background()) continue;

    Uint64 now = SDL_GetPerformanceCounter();
    float dt = opt.headless ? kHeadlessDt : static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    world.setScreenSize(display.outputSize());
    if (player) player->beforeFrame(world, queue, world.frameCount() + gateFrames + 1, world.unscaledTime() + gateTime);
    if (gate.showing()) {
      gateFrame(dt);
    } else {
      queue.fill(world.input());
      houseAds->filterInput(world.input(), world.screenSize());
      world.step(dt);
      openGate();
    }
    ++frames;

    bool every = opt.screenshotEvery > 0 && frames % static_cast<uint64_t>(opt.screenshotEvery) == 0;
    if (!opt.headless || every) {
      drawAll();
      if (every) shoot(everyPath(opt.screenshotDir, frames));
      if (!opt.headless) display.present();
    }
    if (opt.afterFrame) opt.afterFrame(world, gate.showing());
    if (rt.device.quitRequested()) break;
    if (opt.headless && rt.http.running() > 0) {
      // A request keeps real time: frames of 1/60 s of real time while one is on the wire, so the
      // network is as fast in game time as for a player (between requests, frames run at once).
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      if (spent < kHeadlessDt) SDL_Delay(static_cast<Uint32>((kHeadlessDt - spent) * 1000.0));
    }
    if (!opt.headless) {
      // Vsync paces the loop; where presenting does not wait (some drivers), wait out the frame here.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      if (spent < interval - 0.001) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
  }

  if (!opt.screenshot.empty()) {
    // The world has not moved since its last step: this draws the last frame again.
    drawAll();
    shoot(opt.screenshot);
  }
  if (!opt.dumpScene.empty() && !writeText(opt.dumpScene, sceneTree(world).dump(2) + "\n")) {
    eng::Log::line("Dump: cannot write " + opt.dumpScene);
    status = 1;
  }
  if (opt.endProcessAtExit && opt.headless) {
    runtime.reset();  // the scene's handlers run and the preference store closes as always
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

int runMain(int argc, char** argv, bool ownProcess) {
  CLI::App app{"Quillamere: a touch game for young children"};
  std::string checkScene;
  RunOptions o;
  std::pair<int, std::string> every{0, ""};
  std::string size;
  app.add_option("--check-scene", checkScene, "Check a scene file and exit (non-zero on errors)");
  app.add_flag("--headless", o.headless, "Run without a window, in frames of 1/60 s");
  app.add_option("--frames", o.frames, "Stop after this many frames");
  app.add_option("--scene", o.scene, "Start at this scene instead of the splash");
  app.add_option("--data-dir", o.dataDir, "Folder of the preference store");
  app.add_option("--server", o.serverUrl, "Base address of the maker's server");
  app.add_option("--ca-bundle", o.caBundle, "CA certificates (PEM) that HTTPS servers are checked against");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
  app.add_option("--screenshot-every", every, "N DIR: write a PNG every N frames into DIR");
  app.add_option("--dump-scene", o.dumpScene, "Write the scene tree as JSON at exit");
  app.add_option("--script", o.script, "Play timed pointer and key events from a file");
  app.add_option("--size", size, "Window size WIDTHxHEIGHT (default 1000x600)");
  app.add_flag("--mute", o.mute, "No sound device (sounds only keep time)");
  app.add_option("--seed", o.seed, "Seed of the random generator (headless default 1)")->check(CLI::NonNegativeNumber);
  bool gate = false;
  auto* gateFlag = app.add_flag("--grown-up-gate,!--no-grown-up-gate", gate,
                                "Ask a grown-up before a link leaves the game (default: on in a window, off headless)");
  CLI11_PARSE(app, argc, argv);
  if (gateFlag->count()) o.grownUpGate = gate;

  if (!checkScene.empty()) {
    auto errors = checkSceneFile(checkScene);
    for (auto& e : errors) std::cerr << e << '\n';
    if (errors.empty()) std::cout << checkScene << ": ok\n";
    return errors.empty() ? 0 : 1;
  }
  if (app.count("--screenshot-every")) {
    if (every.first <= 0 || every.second.empty()) {
      std::cerr << "--screenshot-every takes a frame count above 0 and a folder\n";
      return 2;
    }
    o.screenshotEvery = every.first;
    o.screenshotDir = every.second;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 ||
        h > 8192) {
      std::cerr << "--size takes WIDTHxHEIGHT, for example 1200x600\n";
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  if (o.headless && o.seed < 0) o.seed = 1;
  // Under the sanitizers the process ends the normal way, so their leak check still runs.
#if defined(__SANITIZE_ADDRESS__)
  ownProcess = false;
#endif
  o.endProcessAtExit = ownProcess;
  return runGame(o);
}

}  // namespace game
