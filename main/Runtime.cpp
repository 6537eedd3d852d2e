#include "main/Runtime.h"

#include <SDL.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/sdl/FileStreams.h"
#include "platform/sdl/Images.h"
#include "platform/sdl/Locale.h"
#include "platform/sdl/MixerAudio.h"

namespace game {

namespace {
eng::net::ClientSettings clientSettings(const RuntimeOptions& opts) {
  eng::net::ClientSettings s;
  s.caBundlePath = opts.caBundlePath;
  s.caBundle = opts.caBundle;
  return s;
}

#ifndef __ANDROID__
/// The data of an installed game (GAME_INSTALLED_ASSETS: from the executable's folder unless absolute),
/// or empty when there is none, as for a game in its build folder.
std::string installedAssets() {
  std::filesystem::path dir = GAME_INSTALLED_ASSETS;
  if (dir.is_relative()) {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    dir = std::filesystem::path(base) / dir;
    SDL_free(base);
  }
  std::error_code ec;
  return std::filesystem::is_directory(dir / "scenes", ec) ? dir.lexically_normal().string() : std::string();
}
#endif
}  // namespace

std::vector<std::string> Runtime::defaultAssetRoots() {
#ifdef __ANDROID__
  return {""};  // relative paths: SDL's streams read them from the APK's assets
#else
  // Installed, the data beside the game is all there is: nothing is read from a build folder.
  if (std::string installed = installedAssets(); !installed.empty()) return {installed};
  return {GAME_BUILD_ASSETS, GAME_SOURCE_ASSETS};
#endif
}

Runtime::Runtime(const RuntimeOptions& opts)
    : assets(opts.assetRoots.empty() ? defaultAssetRoots() : opts.assetRoots),
      http(clientSettings(opts)),
      device(opts.headless),
      text(assets.roots()) {
  config.serverUrl = opts.serverUrl;
  config.startScene = opts.startScene;
  config.headless = opts.headless;
  // Nothing draws a headless frame unless a screenshot is asked for, and the drawer reads the
  // pixels back for that.
  assets.pixelsOnDemand = opts.headless;
  applyIdentity(opts.identity);

  // Every asset file is read through SDL's streams: the folder on the desktop, the APK on Android.
  assets.reader = &eng::sdl::readStream;
  assets.decodePicture = [this](const std::string& file, float ppu, std::string& err) -> eng::TexturePtr {
    std::string bytes;
    if (!assets.readBytes(file, bytes)) {
      err = "cannot read the file";
      return nullptr;
    }
    eng::PictureResult r;
    if (file.size() > 4 && file.substr(file.size() - 4) == ".svg") {
      r = eng::decodeSvg(bytes.data(), bytes.size(), ppu);
    } else {
      r = eng::decodePicture(bytes.data(), bytes.size());
    }
    if (!r.ok()) err = r.error;
    return r.texture;
  };

  assets.checkPacked = [](const std::string& packed, const std::string& source, float ppu, int& w, int& h) {
    eng::PictureSize size;
    std::string why = eng::checkPacked(packed.data(), packed.size(), ppu, source.data(), source.size(), size);
    w = size.width;
    h = size.height;
    return why;
  };
  assets.unpackPixels = [](const std::string& packed, int w, int h, std::vector<eng::Rgba8>& pixels) {
    return eng::unpackPixels(packed.data(), packed.size(), {w, h}, pixels);
  };

  if (opts.dataDir == ":memory:") {
    prefs = std::make_unique<eng::MemoryPrefStore>();
  } else {
    std::filesystem::path dir =
        opts.dataDir.empty() ? eng::defaultDataDir("quillamere") : std::filesystem::path(opts.dataDir);
    prefs = std::make_unique<eng::SqlitePrefStore>(dir);
  }

  voice = std::make_unique<VoiceClips>(assets, *prefs,
                                       opts.systemLanguages ? opts.systemLanguages : VoiceClips::Languages(systemLanguages));
  assets.soundPath = [this](const std::string& path) { return voice->soundPath(path); };

  world.setAssets(&assets);
  world.setPhysics(&physics);
  world.setService<eng::PrefStore>(prefs.get());
  // Components use the interface; the runner and its tests also reach the client itself.
  world.setService<eng::net::Web>(&http);
  world.setService<eng::net::HttpClient>(&http);
  world.setService<eng::Device>(&device);
  world.setService<eng::GameDevice>(&device);
  world.setService<eng::AppConfig>(&config);
  world.setService<eng::TextBackend>(&text);
  if (!text.ready()) eng::Log::line("Text: " + text.error() + "; texts are not drawn");
  // Texts a grown-up reads come in the system's language where the game has it (English otherwise).
  assets.languages = opts.systemLanguages ? opts.systemLanguages() : eng::sdl::preferredLanguages();
  world.addPoller([this] { http.poll(); });
  // Once a new scene is in, what only the old one used goes: the store would otherwise hold every
  // picture and sound of the game by its end.
  world.addPoller([this] {
    if (world.sceneName() == releasedAfter_) return;
    releasedAfter_ = world.sceneName();
    assets.releaseUnused();
  });
  world.addPoller([this] {
    if (ads) ads->update();
  });
}

Runtime::~Runtime() = default;

void Runtime::useMixerSounds() {
  assets.decodeAudio = [this](const std::string& file, std::string& err) -> eng::AudioClipPtr {
    // Through SDL's own streams the mixer reads the file as it decodes: a long clip (the bedtime
    // story is 3 MB) is then never held twice, once as file bytes and once decoded.
    using Reader = bool (*)(const std::string&, std::string*);
    if (const Reader* r = assets.reader.target<Reader>(); r && *r == &eng::sdl::readStream)
      return eng::sdl::MixerAudio::loadClip(file, err);
    std::string bytes;
    if (!assets.readBytes(file, bytes)) {
      err = "cannot read the file";
      return nullptr;
    }
    return eng::sdl::MixerAudio::decodeClip(bytes, err);
  };
}

void Runtime::setAds(std::unique_ptr<eng::ads::AdsService> a) {
  ads = std::move(a);
  world.setService<eng::ads::AdsService>(ads.get());
}

std::vector<std::string> Runtime::start() { return world.loadSceneNow(config.startScene); }

}  // namespace game
