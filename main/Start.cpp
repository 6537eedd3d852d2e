// The stages before the first frame: the files the command line names, the screen and the sound
// device, and the runtime with the run's services.
#include <SDL.h>

#include <iostream>

#include "main/Stages.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/sdl/DataFolder.h"
#include "platform/sdl/FileStreams.h"

namespace game {

int RunInputs::read(const RunOptions& opt) {
  if (!opt.script.empty()) {
    std::vector<std::string> errors;
    Script s = Script::load(opt.script, errors, &eng::sdl::readStream);
    for (auto& e : errors) std::cerr << e << '\n';
    if (!errors.empty()) return 2;
    script.emplace(std::move(s));
  }
  if (!opt.caBundle.empty() && !eng::sdl::readStream(opt.caBundle, &caBundle)) {
    std::cerr << "cannot read the CA bundle " << opt.caBundle << '\n';
    return 2;
  }
  return 0;
}

namespace {

/// SDL falls back to a driver that shows nothing when a desktop has no display to offer; a window
/// run there would play unseen and end as if all went well. Asked for by name, it is the caller's.
bool windowUnseen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  std::string d = driver;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return (d == "offscreen" || d == "dummy") && !(asked && *asked);
}

}  // namespace

int Screen::open(const RunOptions& opt) {
  sdl = std::make_unique<eng::sdl::Session>(
      eng::sdl::SessionOptions{.headless = opt.headless, .video = true, .audio = !opt.mute});
  if (!sdl->videoOk()) {
    std::cerr << "cannot start SDL: " << sdl->error() << '\n';
    return 1;
  }
  if (!opt.headless && windowUnseen()) {
    std::cerr << "no display found (use --headless)\n";
    return 1;
  }
  std::string err;
  eng::sdl::DisplayOptions dopt;
  dopt.width = opt.width;
  dopt.height = opt.height;
  dopt.headless = opt.headless;
  if (!display.open(dopt, err)) {
    std::cerr << err << '\n';
    return 1;
  }
  drawer = std::make_unique<eng::sdl::SceneDrawer>(display.renderer());
  if (!opt.mute) {
    mixer = std::make_unique<eng::sdl::MixerAudio>();
    if (!mixer->ok()) {
      eng::Log::line("Audio: " + mixer->error() + "; the game runs silent");
      mixer.reset();
    }
  }
  return 0;
}

std::unique_ptr<Runtime> makeRuntime(const RunOptions& opt, Screen& screen, std::string caBundle,
                                     eng::ads::HouseAds*& houseAds) {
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
  auto rt = std::make_unique<Runtime>(ro);
  if (opt.seed >= 0) eng::Random::seed(static_cast<uint64_t>(opt.seed));
  if (screen.mixer) {
    rt->useMixerSounds();
    rt->world.setAudio(screen.mixer.get());
  }
  eng::Vec2 size = screen.display.outputSize();
  rt->world.setScreenSize(size);
  // The desktop's ads are the maker's own, served with the rest from its server. The ad manager
  // asks for its first creatives during start-up, so they are fitted to this screen from the first.
  eng::ads::HouseAdsConfig ads;
  ads.screenSize = size;
  ads.interstitialLink = ro.identity.makerStorePage;
  auto house = std::make_unique<eng::ads::HouseAds>(rt->http, rt->config.serverUrl, ads);
  houseAds = house.get();
  house->setDevice(&rt->device);  // a tap on the interstitial opens the advertiser's link
  rt->setAds(std::move(house));
  return rt;
}

}  // namespace game
