// The runtime's asset store: pictures the build packed are taken only when they match their SVG (and
// the SVG is rasterised otherwise), and a new scene lets go of what only the old one used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main/Runtime.h"
#include "platform/sdl/Images.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">)"
                         R"(<rect width="30" height="20" fill="#2040c0"/></svg>)";
constexpr eng::Rgba8 kRasterised{0x20, 0x40, 0xc0, 255};
constexpr eng::Rgba8 kMarked{255, 0, 255, 255};  // only the packed file has this colour

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// A packed file for kSvg whose pixels differ from what the SVG rasterises to, so a test sees which
/// of the two the store loaded.
std::string markedPacking(const std::string& svg = kSvg) {
  eng::Texture t(30, 20);
  for (auto& p : t.mutableData()) p = kMarked;
  return eng::packPicture(t, 100, svg.data(), svg.size());
}

/// A runtime over the test's asset folder, with its preferences in memory.
game::RuntimeOptions optionsFor(const fs::path& root) {
  game::RuntimeOptions o;
  o.dataDir = ":memory:";
  o.assetRoots = {root.string()};
  return o;
}

void captureLog() {
  eng::Log::setEcho(false);
  eng::Log::setCapture(true);
  eng::Log::clear();
}

bool loggedFallback() {
  for (const auto& l : eng::Log::lines())
    if (l.find("not used") != std::string::npos && l.find("rasterising art/") != std::string::npos) return true;
  return false;
}

struct PackedCase {
  const char* name;
  std::string packed;     // "" writes none
  std::string svgOnDisk;  // the SVG the store finds
  eng::Rgba8 expected;
  bool logsFallback;
};

TEST(AssetStorePacked, TakesThePackedPictureOnlyWhenItMatchesItsSvg) {
  std::string damaged = markedPacking();
  damaged[damaged.size() / 2] ^= 0x10;
  std::string edited = kSvg;
  edited.replace(edited.find("#2040c0"), 7, "#2040c1");
  const PackedCase cases[] = {
      {"matching", markedPacking(), kSvg, kMarked, false},
      {"missing", "", kSvg, kRasterised, false},
      {"stale", markedPacking(), edited, {0x20, 0x40, 0xc1, 255}, true},
      {"damaged", damaged, kSvg, kRasterised, true},
      {"cut short", markedPacking().substr(0, 60), kSvg, kRasterised, true},
      {"not a packed file", "garbage", kSvg, kRasterised, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path root = test::makeTempDir();
    write(root / "art/box.svg", c.svgOnDisk);
    if (!c.packed.empty()) write(root / eng::FileAssetStore::packedPath("art/box.svg"), c.packed);
    game::Runtime rt(optionsFor(root));
    captureLog();
    std::string err;
    eng::TexturePtr t = rt.assets.texture("art/box.svg", err);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->width(), 30);
    EXPECT_EQ(t->height(), 20);
    EXPECT_EQ(t->pixel(15, 10), c.expected);
    EXPECT_EQ(t->name(), "art/box.svg");
    EXPECT_EQ(loggedFallback(), c.logsFallback);
    fs::remove_all(root);
  }
}

TEST(AssetStorePacked, TheBuildPackedEveryPictureOfTheGame) {
  // Every SVG of the game has its packed picture in the build's assets, and the store takes it.
  test::Harness h;
  int pictures = 0;
  for (auto& e : fs::directory_iterator(fs::path(GAME_SOURCE_ASSETS) / "art")) {
    if (e.path().extension() != ".svg") continue;
    std::string path = "art/" + e.path().filename().string();
    ++pictures;
    EXPECT_TRUE(fs::exists(fs::path(GAME_BUILD_ASSETS) / eng::FileAssetStore::packedPath(path))) << path;
    std::string err;
    eng::TexturePtr t = h.assets.texture(path, err);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->data().size(), static_cast<size_t>(t->width()) * t->height()) << path;
  }
  EXPECT_GT(pictures, 0);
  EXPECT_FALSE(loggedFallback()) << "a packed picture of the build does not match its SVG";
}

TEST(AssetStoreRelease, ANewSceneLetsGoOfWhatOnlyTheOldOneUsed) {
  test::Harness h;
  h.loadJson(R"({"objects": [
    {"name": "Keeper", "persistent": true,
     "components": [{"type": "SpriteRenderer", "sprite": "art/star.svg"}]},
    {"name": "Backdrop", "components": [{"type": "SpriteRenderer", "sprite": "art/bathroom_bg.svg"}]}
  ]})",
             "First");
  h.step();
  std::string err;
  eng::TexturePtr kept = h.assets.texture("art/star.svg", err);
  std::weak_ptr<eng::Texture> backdrop = h.assets.texture("art/bathroom_bg.svg", err);
  ASSERT_TRUE(kept && !backdrop.expired());
  kept.reset();  // only the persistent object holds it now

  h.loadJson(R"({"objects": [
    {"name": "Other", "components": [{"type": "SpriteRenderer", "sprite": "art/bubble.svg"}]}
  ]})",
             "Second");
  h.step();
  EXPECT_TRUE(backdrop.expired()) << "the old scene's backdrop is freed once the new scene is in";
  eng::GameObject* keeper = h.find("Keeper");
  ASSERT_NE(keeper, nullptr);
  const eng::SpritePtr& shown = keeper->get<eng::SpriteRenderer>()->sprite;
  ASSERT_TRUE(shown);
  // The persistent object's picture stays in the store: asking again gives the very one it shows.
  EXPECT_EQ(h.assets.sprite("art/star.svg", err), shown);
  EXPECT_EQ(h.assets.texture("art/star.svg", err), shown->texture);

  // Nothing the scene now in uses goes, however often the store is told to let go.
  std::weak_ptr<eng::Texture> bubble = h.assets.texture("art/bubble.svg", err);
  h.assets.releaseUnused();
  EXPECT_FALSE(bubble.expired());
  EXPECT_EQ(h.assets.texture("art/bubble.svg", err), bubble.lock());
}

// A packed picture's pixels are read after its scene loaded: a file changed meanwhile (here, to
// another size) is not trusted, and the SVG is rasterised instead.
TEST(AssetStorePacked, AFileChangedAfterTheLoadFallsBackToItsSvg) {
  fs::path root = test::makeTempDir();
  write(root / "art/box.svg", kSvg);
  const fs::path packedFile = root / eng::FileAssetStore::packedPath("art/box.svg");
  write(packedFile, markedPacking());
  game::Runtime rt(optionsFor(root));
  captureLog();
  std::string err;
  eng::TexturePtr t = rt.assets.texture("art/box.svg", err);
  ASSERT_TRUE(t) << err;
  eng::Texture bigger(3000, 2000);
  write(packedFile, eng::packPicture(bigger, 100, kSvg.data(), kSvg.size()));
  EXPECT_EQ(t->pixel(15, 10), kRasterised);
  EXPECT_EQ(t->data().size(), 30u * 20u);
  EXPECT_TRUE(loggedFallback());
  fs::remove_all(root);
}

// The drawer lets go of a drawn asset picture's pixels, a packed picture's are read only when first
// asked for, and a headless run (nothing draws) keeps none from the start; whatever reads them later
// gets them back from the file, a picture a component edits is never dropped, and one whose store has
// gone reads clear.
TEST(AssetStoreDrop, ADroppedPictureIsReadAgainFromItsFile) {
  fs::path root = test::makeTempDir();
  write(root / "art/box.svg", kSvg);
  write(root / "art/packed.svg", kSvg);
  write(root / eng::FileAssetStore::packedPath("art/packed.svg"), markedPacking());
  game::RuntimeOptions o = optionsFor(root);
  std::vector<eng::Rgba8> before;
  {
    o.headless = false;
    game::Runtime windowed(o);
    std::string err;
    eng::TexturePtr kept = windowed.assets.texture("art/box.svg", err);
    ASSERT_TRUE(kept) << err;
    EXPECT_FALSE(kept->pixelsDropped()) << "a window's drawer takes the pixels over at its first upload";
    before = kept->data();
    eng::TexturePtr packed = windowed.assets.texture("art/packed.svg", err);
    ASSERT_TRUE(packed) << err;
    EXPECT_EQ(packed->width(), 30);
    EXPECT_EQ(packed->height(), 20);
    EXPECT_TRUE(packed->pixelsDropped()) << "a packed picture's pixels wait for the frame that shows them";
    EXPECT_EQ(packed->pixel(0, 0), kMarked);
    EXPECT_FALSE(packed->pixelsDropped());
    o.headless = true;
  }
  eng::TexturePtr t;
  {
    game::Runtime rt(o);
    std::string err;
    t = rt.assets.texture("art/box.svg", err);
    ASSERT_TRUE(t) << err;
    EXPECT_TRUE(t->pixelsDropped()) << "headless, a picture's pixels wait until something reads them";
    EXPECT_EQ(t->data(), before);
    EXPECT_FALSE(t->pixelsDropped());
    ASSERT_TRUE(t->dropPixels());
    EXPECT_TRUE(t->pixelsDropped());
    EXPECT_EQ(t->pixel(15, 10), kRasterised);
    EXPECT_EQ(t->data(), before);
    EXPECT_EQ(t->copy()->data(), before);

    eng::TexturePtr edited = rt.assets.texture("art/box.svg", err)->copy();
    edited->setPixel(0, 0, kMarked);
    EXPECT_FALSE(edited->dropPixels()) << "a copy has no file to come back from";
    ASSERT_TRUE(t->dropPixels());
  }
  eng::Log::setEcho(false);
  EXPECT_EQ(t->pixel(15, 10), eng::Rgba8{}) << "its store has gone: clear, not a crash";
  EXPECT_EQ(t->data().size(), 30u * 20u);
  fs::remove_all(root);
}

}  // namespace

// A text is read in the first of the player's languages that has it, else in English, and a scene
// naming one that no language has does not load.
struct LanguageCase {
  const char* name;
  std::vector<std::string> languages;
  std::vector<std::string> folders;  // language folders on disk
  std::string read;                  // the folder read, "" for none
};

class AssetStoreText : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(AssetStoreText, ReadsThePlayersLanguageElseEnglish) {
  const LanguageCase& c = GetParam();
  test::TempDir temp;
  fs::path root = temp / "assets";
  for (const auto& folder : c.folders) write(root / "text" / folder / "terms.txt", "Terms in " + folder + "\r\n");
  game::Runtime rt(optionsFor(root));
  rt.assets.languages = c.languages;
  std::string error;
  eng::TextAssetPtr t = rt.assets.text("text/terms.txt", error);
  if (c.read.empty()) {
    EXPECT_EQ(t, nullptr);
    EXPECT_NE(error.find("text/terms.txt"), std::string::npos) << error;
    auto errors = rt.world.loadSceneJson(
        R"({"objects": [{"name": "Page", "components": [{"type": "TextRenderer", "textAsset": "text/terms.txt"}]}]})",
        "scenes/Page.json", "Page");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/Page.json: Page: TextRenderer.textAsset: "), std::string::npos) << errors[0];
    return;
  }
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->language, c.read);
  EXPECT_EQ(t->text, "Terms in " + c.read + "\n");
}

INSTANTIATE_TEST_SUITE_P(Languages, AssetStoreText,
                         ::testing::Values(LanguageCase{"First", {"de", "en"}, {"de", "en"}, "de"},
                                           LanguageCase{
                                               "SecondWhenTheFirstHasNone", {"pt", "de", "en"}, {"de", "en"}, "de"},
                                           LanguageCase{"EnglishWhenNoneOfThePlayers", {"fr"}, {"de", "en"}, "en"},
                                           LanguageCase{"NoFolderNoText", {"de"}, {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });
