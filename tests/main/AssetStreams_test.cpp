// Assets as Android has them: every scene, template, picture and sound read through one reader, the
// runtime's being SDL's file streams (the APK on a phone, the folders here).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "main/Runtime.h"
#include "platform/core/Assets.h"
#include "platform/sdl/FileStreams.h"
#include "support/Harness.h"

namespace {

using Reader = bool (*)(const std::string&, std::string*);

// The runtime's store reads through SDL's streams, and so does everything a scene loads.
TEST(AssetStreams, TheRuntimeReadsEveryAssetThroughSdlStreams) {
  test::Harness h;
  const Reader* installed = h.assets.reader.target<Reader>();
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(*installed, &eng::sdl::readStream);

  std::multiset<std::string> reads;
  h.assets.reader = [&reads](const std::string& file, std::string* bytes) {
    if (bytes) reads.insert(file.substr(file.find("assets/") + 7));
    return eng::sdl::readStream(file, bytes);
  };
  h.load("Demo");
  h.tap({0, 0});
  h.step(3);
  for (const char* f : {"scenes/Demo.json", "art/bathroom_bg.svg", "art/star.svg", "sounds/tap.wav",
                        "templates/Sparkle.json"})
    EXPECT_EQ(reads.count(f), 1u) << f << " is read once, through the reader";
}

// A store that is no folder at all, as an APK is not: the empty root hands the reader the asset path
// itself, and nothing else touches the file system.
TEST(AssetStreams, AStoreWithoutFoldersLoadsASceneFromTheReaderAlone) {
  std::map<std::string, std::string> apk;
  for (const char* f : {"art/star.svg", "art/sparkle.svg", "sounds/tap.wav", "templates/Sparkle.json"}) {
    std::string bytes;
    ASSERT_TRUE(eng::sdl::readStreamFile(std::string(GAME_SOURCE_ASSETS) + "/" + f, bytes) ||
                eng::sdl::readStreamFile(std::string(GAME_BUILD_ASSETS) + "/" + f, bytes))
        << f;
    apk[f] = bytes;
  }
  apk["scenes/Packed.json"] = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}]},
    {"name": "Star", "components": [{"type": "SpriteRenderer", "sprite": "art/star.svg"}]},
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/tap.wav"}]},
    {"name": "Taps", "components": [{"type": "DemoTapSparkle", "sparkle": "templates/Sparkle.json"}]}
  ]})";

  game::RuntimeOptions o;
  o.dataDir = ":memory:";
  o.assetRoots = {""};
  game::Runtime rt(o);
  std::map<std::string, int> reads, probes;
  rt.assets.reader = [&](const std::string& file, std::string* bytes) {
    auto it = apk.find(file);
    ++(bytes ? reads : probes)[file];
    if (it == apk.end()) return false;
    if (bytes) *bytes = it->second;
    return true;
  };

  auto errors = rt.world.loadSceneNow("Packed");
  ASSERT_TRUE(errors.empty()) << errors.front();
  rt.world.step(1.0f / 60);
  const auto* sprite = rt.world.find("Star")->get<eng::SpriteRenderer>();
  ASSERT_TRUE(sprite && sprite->sprite);
  EXPECT_GT(sprite->sprite->rect.w, 0);
  const auto* source = rt.world.find("Speaker")->get<eng::AudioSource>();
  ASSERT_TRUE(source && source->clip);
  EXPECT_GT(source->clip->length, 0.05f);
  for (const char* f : {"scenes/Packed.json", "art/star.svg", "sounds/tap.wav", "templates/Sparkle.json"})
    EXPECT_EQ(reads[f], 1) << f;

  // A missing asset is the same error as from a folder; an unsafe path never reaches the reader.
  std::string err;
  EXPECT_EQ(rt.assets.texture("art/none.svg", err), nullptr);
  EXPECT_EQ(err, "no asset \"art/none.svg\"");
  EXPECT_EQ(rt.assets.texture("../secret.svg", err), nullptr);
  EXPECT_EQ(probes.count("../secret.svg"), 0u);
  EXPECT_FALSE(rt.world.loadSceneNow("Missing").empty());
}

}  // namespace
