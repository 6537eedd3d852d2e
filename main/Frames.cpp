// The frame loop of both runners: input, a world step (or a frame of the grown-up gate), drawing,
// screenshots and pacing, then what the run writes at its end.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "main/Stages.h"
#include "platform/ads/AdMarks.h"
#include "platform/core/Log.h"
#include "platform/sdl/Lifecycle.h"
#include "platform/sdl/PointerTracker.h"

namespace game {

namespace {

constexpr float kHeadlessDt = 1.0f / 60.0f;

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

/// Seconds between two performance-counter readings.
double seconds(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// Waits out what is left of a frame that began at `start`, where the run keeps real time.
void pace(const RunOptions& opt, Runtime& rt, Uint64 start, double interval) {
  double spent = seconds(start, SDL_GetPerformanceCounter());
  if (opt.headless && rt.http.running() > 0) {
    // A request keeps real time: frames of 1/60 s of real time while one is on the wire, so the
    // network is as fast in game time as for a player (between requests, frames run at once).
    if (spent < kHeadlessDt) SDL_Delay(static_cast<Uint32>((kHeadlessDt - spent) * 1000.0));
  }
  if (!opt.headless) {
    // Vsync paces the loop; where presenting does not wait (some drivers), wait out the frame here.
    if (spent < interval - 0.001) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
  }
}

/// The clock the gate's rest and the play-time reminder count on (RunOptions::clock).
RealClock runClock(const RunOptions& opt, const uint64_t& frames) {
  if (opt.clock) return opt.clock;
  auto wall = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  if (!opt.headless) return wall;
  // Headless, time is the frames': 1/60 s each, from the moment the run began.
  int64_t start = wall();
  return [start, &frames] { return start + static_cast<int64_t>(frames * 1000 / 60); };
}

}  // namespace

int runFrames(const RunOptions& opt, Screen& screen, Runtime& rt, eng::ads::HouseAds& houseAds,
              std::optional<ScriptPlayer>& script) {
  eng::World& world = rt.world;
  eng::sdl::Display& display = screen.display;
  eng::sdl::MixerAudio* mixer = screen.mixer.get();
  eng::sdl::SceneDrawer& drawer = *screen.drawer;
  eng::sdl::PointerQueue queue;
  eng::sdl::PointerTracker tracker(queue);
  uint64_t frames = 0;
  RealClock clock = runClock(opt, frames);
  std::optional<Robot> robot;
  if (opt.robot > 0) robot.emplace(opt.robot, opt.seed >= 0 ? static_cast<uint64_t>(opt.seed) : std::random_device{}());
  // Headless, no system event can send the game to the background.
  eng::sdl::Lifecycle life(opt.headless ? nullptr : display.window(), opt.headless ? nullptr : mixer);
  // The grown-ups' overlays (the gate, the parents' corner, the resting screen) write with one font.
  std::unique_ptr<eng::sdl::OverlayPainter> painter;
  {
    auto roots = opt.assetRoots;
    for (auto& root : Runtime::defaultAssetRoots()) roots.push_back(root);
    painter = std::make_unique<eng::sdl::OverlayPainter>(display.renderer(), roots);
  }
  // The overlays hold the sound as the background does; none touches the game's own pause.
  std::function<void()> holdSound;
  GateStage gate(opt, rt, painter.get(), drawer, clock, [&] { holdSound(); });
  CornerStage corner(rt, mixer, painter.get(), drawer, gate, clock, [&] { holdSound(); });
  holdSound = [&] {
    if (mixer) mixer->setSuspended(life.background() || gate.showing() || corner.showing());
  };
  bool overlayShown = false;
  Uint64 last = SDL_GetPerformanceCounter();
  // Back from the background the clock restarts, so the first frame is an ordinary one.
  life.onChange = [&](bool background) {
    if (!background) last = SDL_GetPerformanceCounter();
    holdSound();
  };
  auto handle = [&](const SDL_Event& e) {
    tracker.setScreen(display.outputSize(), display.pixelScale());
    tracker.handle(e);
    if (!opt.headless || e.type == SDL_QUIT) life.handle(e);
  };
  auto drawAll = [&] {
    drawer.draw(world);
    drawAds(display.renderer(), drawer, houseAds.overlay(world.screenSize()));
    corner.draw(world.screenSize());
    gate.draw(world.screenSize());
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

  const double interval = 1.0 / display.refreshRate();
  // Frames and seconds the world stood still for an overlay: scripts and the robot count them too.
  uint64_t heldFrames = 0;
  double heldTime = 0;
  while (!life.quitRequested() && (opt.frames < 0 || frames < static_cast<uint64_t>(opt.frames))) {
    SDL_Event e;
    if (life.background()) {
      corner.held();
      // Nothing runs or draws until the app is back; wait for the system to say so.
      if (SDL_WaitEventTimeout(&e, 250)) handle(e);
      while (SDL_PollEvent(&e)) handle(e);
      continue;
    }
    while (SDL_PollEvent(&e)) handle(e);
    if (life.quitRequested() || life.background()) continue;

    Uint64 now = SDL_GetPerformanceCounter();
    float dt = opt.headless ? kHeadlessDt : static_cast<float>(seconds(last, now));
    last = now;
    world.setScreenSize(display.outputSize());
    const double runTime = world.unscaledTime() + heldTime;
    if (script) script->beforeFrame(world, queue, world.frameCount() + heldFrames + 1, runTime);
    if (robot) robot->beforeFrame(queue, world.screenSize(), runTime);
    const bool held = gate.showing() || corner.showing();
    // Requests go on while an overlay holds the world, so none times out meanwhile.
    if (held) rt.http.poll();
    if (gate.showing()) {
      gate.frame(dt, queue);
    } else if (corner.showing()) {
      corner.frame(dt, queue);
    } else {
      queue.fill(world.input());
      houseAds.filterInput(world.input(), world.screenSize());
      world.step(dt);
      gate.openIfAsked();
      corner.afterStep();
    }
    if (held) {
      corner.held();
      ++heldFrames;
      heldTime += dt;
    }
    ++frames;

    bool every = opt.screenshotEvery > 0 && frames % static_cast<uint64_t>(opt.screenshotEvery) == 0;
    if (!opt.headless || every) {
      drawAll();
      if (every) shoot(everyPath(opt.screenshotDir, frames));
      if (!opt.headless) display.present();
    }
    const bool overlay = gate.showing() || corner.showing();
    if (opt.afterFrame) opt.afterFrame(world, overlay);
    // The overlays are gone: so is their text library, until one shows again.
    if (overlayShown && !overlay) painter->idle();
    overlayShown = overlay;
    if (rt.device.quitRequested()) break;
    pace(opt, rt, now, interval);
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
  return status;
}

}  // namespace game
