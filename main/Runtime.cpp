#include "main/Runtime.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/sdl/Images.h"

namespace game {

namespace {
eng::net::ClientSettings clientSettings(const RuntimeOptions& opts) {
  eng::net::ClientSettings s;
  s.caBundlePath = opts.caBundlePath;
  return s;
}
}  // namespace

std::vector<std::string> Runtime::defaultAssetRoots() { return {GAME_BUILD_ASSETS, GAME_SOURCE_ASSETS}; }

Runtime::Runtime(const RuntimeOptions& opts)
    : assets(opts.assetRoots.empty() ? defaultAssetRoots() : opts.assetRoots),
      http(clientSettings(opts)),
      device(opts.headless) {
  config.serverUrl = opts.serverUrl;
  config.startScene = opts.startScene;
  config.headless = opts.headless;
  applyIdentity(opts.identity);

  assets.decodePicture = [](const std::string& file, float ppu, std::string& err) -> eng::TexturePtr {
    eng::PictureResult r;
    if (file.size() > 4 && file.substr(file.size() - 4) == ".svg") {
      r = eng::loadSvgFile(file, ppu);
    } else {
      std::string bytes;
      if (!eng::readFile(file, bytes)) {
        err = "cannot read the file";
        return nullptr;
      }
      r = eng::decodePicture(bytes.data(), bytes.size());
    }
    if (!r.ok()) err = r.error;
    return r.texture;
  };

  if (opts.dataDir == ":memory:") {
    prefs = std::make_unique<eng::MemoryPrefStore>();
  } else {
    std::filesystem::path dir =
        opts.dataDir.empty() ? eng::defaultDataDir("quillamere") : std::filesystem::path(opts.dataDir);
    prefs = std::make_unique<eng::SqlitePrefStore>(dir);
  }

  world.setAssets(&assets);
  world.setPhysics(&physics);
  world.setService<eng::PrefStore>(prefs.get());
  // Components use the interface; the runner and its tests also reach the client itself.
  world.setService<eng::net::Web>(&http);
  world.setService<eng::net::HttpClient>(&http);
  world.setService<eng::Device>(&device);
  world.setService<eng::GameDevice>(&device);
  world.setService<eng::AppConfig>(&config);
  world.addPoller([this] { http.poll(); });
  world.addPoller([this] {
    if (ads) ads->update();
  });
}

Runtime::~Runtime() = default;

void Runtime::setAds(std::unique_ptr<eng::ads::AdsService> a) {
  ads = std::move(a);
  world.setService<eng::ads::AdsService>(ads.get());
}

std::vector<std::string> Runtime::start() { return world.loadSceneNow(config.startScene); }

}  // namespace game
