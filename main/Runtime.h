// The game's world with every platform service wired in; the window runner, the headless runner
// and the tests all start from here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "main/GameIdentity.h"
#include "main/VoiceClips.h"
#include "platform/ads/Ads.h"
#include "platform/core/Assets.h"
#include "platform/core/Config.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/TextPictures.h"

namespace game {

struct RuntimeOptions {
  bool headless = true;
  /// Folder of the preference store; empty: the player's data folder. ":memory:" keeps nothing.
  std::string dataDir;
  std::string serverUrl;
  std::string startScene = "Splash";
  /// Asset folders searched in order; empty: the build's generated assets, then the source assets.
  std::vector<std::string> assetRoots;
  /// CA certificates (PEM) for HTTPS; empty: the system's (Android ships its own file).
  std::string caBundlePath;
  /// CA certificates (PEM) themselves, handed to libcurl in memory; wins over caBundlePath.
  std::string caBundle;
  /// Ad units and store identifiers of the run, applied when the runtime is made.
  GameIdentity identity;
  /// The system's preferred languages, which the voice follows unless the player chose one; unset: SDL's.
  VoiceClips::Languages systemLanguages;
};

class Runtime {
 public:
  explicit Runtime(const RuntimeOptions& opts);
  ~Runtime();

  /// Loads the start scene now; returns its errors.
  std::vector<std::string> start();
  /// Replaces the advertising service (tests put their fake ad network here).
  void setAds(std::unique_ptr<eng::ads::AdsService> ads);
  /// Sounds decode on SDL_mixer (needs an open mixer), their bytes read through the asset store.
  void useMixerSounds();

  eng::World world;
  eng::FileAssetStore assets;
  eng::phys::Box2DPhysics physics;
  std::unique_ptr<eng::PrefStore> prefs;
  /// Turns the spoken lines scenes name into the clips of the chosen language, or their tones.
  std::unique_ptr<VoiceClips> voice;
  eng::net::HttpClient http;
  eng::GameDevice device;
  eng::AppConfig config;
  /// Writes the texts a grown-up reads, in the game's font.
  eng::sdl::TextPictures text;
  std::unique_ptr<eng::ads::AdsService> ads;

  static std::vector<std::string> defaultAssetRoots();

 private:
  std::string releasedAfter_;  // the scene after whose load the store last let go of unused assets
};

}  // namespace game
