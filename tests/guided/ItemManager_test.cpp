// Item variants: the stored choice under the piece's name (across a restart), the changes and their
// effects, the dependent piece, and the end menus of the activity's last choice.
#include "play/guided/ItemManager.h"

#include <gtest/gtest.h>

#include "ads/MyAdsManager.h"
#include "app/FullScreen.h"
#include "app/SceneFiles.h"
#include "main/Runtime.h"
#include "services/remote/TestConnect.h"
#include "support/FakeAds.h"
#include "support/Harness.h"

namespace {

// Variant k of a piece is the 10-pixel square at x = 10 k of one picture; "null" is an unset entry.
std::string variants(int n, int unset = -1) {
  // Builds the JSON list for `imgs`. With three entries and entry 1 unset it gives the squares at
  // x = 0 and x = 20 with null between them, so the list keeps its length and the later numbers do
  // not shift.
  std::string r = "[";
  for (int k = 0; k < n; ++k) {
    if (k) r += ", ";
    r += k == unset ? "null"
                    : R"({"texture": "art/bubble.svg", "rect": [)" + std::to_string(10 * k) + ", 0, 10, 10]}";
  }
  return r + "]";
}

// `settings` is spliced in as raw members of the ItemManager component and `extra` as raw members
// of the object itself. `extra` follows the position directly, so it has to bring its own leading
// comma. The authored sprite is 5 pixels wide, unlike any variant, and shownVariant relies on
// that.
std::string piece(const std::string& name, const std::string& settings, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "position": [1, 2])" + extra +
         R"(, "components": [{"type": "SpriteRenderer", "sprite": {"texture": "art/bubble.svg", "rect": [50, 50, 5, 5]}},
           {"type": "ItemManager", )" + settings + "}]}";
}

// `objects` lands after a comma and must therefore hold at least one object, with commas between
// several. BGScreen is the object whose plays finishSounds counts.
std::string scene(const std::string& objects) {
  return R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "FullScreen", "EnableBanner": true}]},
    {"name": "BGScreen", "components": [{"type": "AudioSource"}, {"type": "SoundEffect", "audio_DoneAction": ["sounds/click.wav"]}]},
    )" + objects + "]}";
}

/// The variant a piece shows: k for variant k, -1 for its authored look, -2 for no sprite.
int shownVariant(eng::GameObject* o) {
  auto& s = o->get<eng::SpriteRenderer>()->sprite;
  if (!s) return -2;
  // Only the authored sprite is 5 wide; variants are 10 wide and carry their number in x, so x =
  // 20 reads as variant 2.
  if (s->rect.w == 5) return -1;
  return s->rect.x / 10;
}

struct ItemManagerTest : ::testing::Test {
  void SetUp() override {
    // Written before a test body runs, so the template is there for the pieces that name it in
    // `eff`.
    files.write("templates/Puff.json", R"({"template": {"name": "Puff"}})");
  }
  void load(const std::string& objects) {
    h.loadJson(scene(objects));
    h.step();
  }
  ItemManager* item(const std::string& path) { return h.path(path)->get<ItemManager>(); }
  int puffs() {
    int n = 0;
    // Objects already marked for removal can still be visited here, so they are left out of the
    // count.
    h.world.forEachObject([&](eng::GameObject& o) { n += o.name() == "Puff" && !o.pendingRemoval(); });
    return n;
  }
  // Counts all plays so far, not just those still sounding: two changes with a pause between them
  // give 2.
  size_t finishSounds() { return h.playsOn("BGScreen").size(); }
  // Must stay above `files`, whose initialiser uses it; members are built in the order they are
  // declared.
  test::Harness h;
  test::SceneFiles files{h};
};

TEST_F(ItemManagerTest, ChangeItemShowsStoresSpawnsAndPlaysAndShowsAHiddenPiece) {
  load(piece("Hat", R"("imgs": )" + variants(3) + R"(, "eff": "templates/Puff.json")", R"(, "active": false)"));
  auto* hat = h.path("Hat");
  item("Hat")->ChangeItem(2);
  EXPECT_TRUE(hat->activeSelf());
  EXPECT_EQ(shownVariant(hat), 2);
  EXPECT_EQ(item("Hat")->index, 2);
  EXPECT_EQ(h.prefs.getInt("Hat"), 2);
  EXPECT_EQ(puffs(), 1);
  h.world.forEachObject([&](eng::GameObject& o) {
    if (o.name() == "Puff") {
      // The effect appears at the piece, which `piece` puts at x = 1.
      EXPECT_FLOAT_EQ(o.worldPosition().x, 1);
    }
  });
  EXPECT_EQ(finishSounds(), 1u);
  EXPECT_EQ(item("Hat")->GetSprite(), item("Hat")->imgs[2]);
}

// ChangeItem is what first switches this piece on. The stored 1 must not be restored over the 2
// just chosen, neither in the index and the look nor in the preferences.
TEST_F(ItemManagerTest, AChoiceOnAPieceNotYetShownWinsOverItsStoredChoice) {
  h.prefs.setInt("Hat", 1);
  load(piece("Hat", R"("imgs": )" + variants(3), R"(, "active": false)"));
  item("Hat")->ChangeItem(2);
  EXPECT_EQ(item("Hat")->index, 2);
  EXPECT_EQ(shownVariant(h.path("Hat")), 2);
  EXPECT_EQ(h.prefs.getInt("Hat"), 2);
}

// Number 1 is inside the list although its entry is null, so the change goes through: the sprite
// is cleared and 1 is stored. After the reload that stored 1 finds no sprite, and the piece keeps
// its authored look and index 0.
TEST_F(ItemManagerTest, AnUnsetEntryShowsNoSpriteOnChangeAndIsNotRestored) {
  load(piece("Hat", R"("imgs": )" + variants(3, 1)));
  item("Hat")->ChangeItem(1);
  EXPECT_EQ(shownVariant(h.path("Hat")), -2);
  EXPECT_EQ(h.prefs.getInt("Hat"), 1);
  load(piece("Hat", R"("imgs": )" + variants(3, 1)));
  EXPECT_EQ(shownVariant(h.path("Hat")), -1);
  EXPECT_EQ(item("Hat")->index, 0);
}

TEST_F(ItemManagerTest, AutoChangeWrapsAround) {
  // Starts on the last of three variants, so the next number, 3, has to wrap to 0.
  load(piece("Hat", R"("imgs": )" + variants(3) + R"(, "index": 2)"));
  item("Hat")->AutoChange();
  EXPECT_EQ(item("Hat")->index, 0);
  EXPECT_EQ(shownVariant(h.path("Hat")), 0);
  EXPECT_EQ(h.prefs.getInt("Hat"), 0);
  h.run(1);  // the praise of the first change has ended
  item("Hat")->AutoChange();
  EXPECT_EQ(item("Hat")->index, 1);
  EXPECT_EQ(finishSounds(), 2u);
}

// Index 1 is authored here so that a restored 0 would be noticed. The key exists after the change,
// yet the reload keeps index 1. The look stays authored too: an authored index alone does not draw
// its variant.
TEST_F(ItemManagerTest, AStoredZeroCountsAsNoChoice) {
  const std::string hat = piece("Hat", R"("imgs": )" + variants(3) + R"(, "index": 1)");
  load(hat);
  item("Hat")->ChangeItem(0);
  EXPECT_TRUE(h.prefs.hasKey("Hat"));
  load(hat);
  EXPECT_EQ(item("Hat")->index, 1);
  EXPECT_EQ(shownVariant(h.path("Hat")), -1);
}

// The preference key is the bare object name, without the path. The shelf's piece has four
// variants and may store 3; the other then overwrites it with 2, a number both lists contain, so
// both show it after the reload.
TEST_F(ItemManagerTest, TwoPiecesOfOneNameShareOneStoredChoice) {
  const std::string two = piece("Hat", R"("imgs": )" + variants(3)) + "," +
                          R"({"name": "Shelf", "children": [)" + piece("Hat", R"("imgs": )" + variants(4)) + "]}";
  load(two);
  item("Shelf/Hat")->ChangeItem(3);
  EXPECT_EQ(h.prefs.getInt("Hat"), 3);
  item("Hat")->ChangeItem(2);
  load(two);
  EXPECT_EQ(shownVariant(h.path("Hat")), 2);
  EXPECT_EQ(shownVariant(h.path("Shelf/Hat")), 2);
  // In another scene, a piece of that name starts with that choice too.
  load(piece("Hat", R"("imgs": )" + variants(5)));
  EXPECT_EQ(item("Hat")->index, 2);
}

// ChangeItem hands the same number on, whereas AutoChange lets each piece count for itself. From
// 1, the shirt goes to 2 of its three variants, while the sleeve with two wraps to 0; had it been
// handed 2, it would have refused and stayed at 1.
TEST_F(ItemManagerTest, TheDependentPieceFollowsChangeItemAndAdvancesByItsOwnRule) {
  load(piece("Shirt", R"("imgs": )" + variants(3) + R"(, "itemChild": "Sleeve")") + "," +
       piece("Sleeve", R"("imgs": )" + variants(2)));
  item("Shirt")->ChangeItem(1);
  EXPECT_EQ(item("Sleeve")->index, 1);
  EXPECT_EQ(h.prefs.getInt("Shirt"), 1);
  EXPECT_EQ(h.prefs.getInt("Sleeve"), 1);
  EXPECT_EQ(shownVariant(h.path("Sleeve")), 1);
  item("Shirt")->AutoChange();
  EXPECT_EQ(item("Shirt")->index, 2);
  EXPECT_EQ(item("Sleeve")->index, 0);
  EXPECT_EQ(h.prefs.getInt("Sleeve"), 0);
}

TEST_F(ItemManagerTest, ANumberOutsideTheListChangesNothingButReachesTheDependentPiece) {
  // Index 1 is authored so that an untouched index can be told from a reset to 0, and the piece
  // starts inactive to show that a refused number does not switch it on.
  load(piece("Hat", R"("imgs": )" + variants(2) + R"(, "index": 1, "itemChild": "Band", "eff": "templates/Puff.json")",
             R"(, "active": false)") +
       "," + piece("Band", R"("imgs": )" + variants(4)));
  // The first number past the end of two variants, then one below zero.
  for (int n : {2, -1}) {
    item("Hat")->ChangeItem(n);
    EXPECT_EQ(item("Hat")->index, 1);
    EXPECT_FALSE(h.path("Hat")->activeSelf());
    EXPECT_EQ(shownVariant(h.path("Hat")), -1);
    EXPECT_FALSE(h.prefs.hasKey("Hat"));
    EXPECT_TRUE(h.logged("ItemManager Hat: no variant " + std::to_string(n) + " among 2"));
  }
  EXPECT_EQ(puffs(), 0);
  // The dependent piece judged 2 against its own four variants; -1 it refused as well.
  EXPECT_EQ(item("Band")->index, 2);
  EXPECT_EQ(h.prefs.getInt("Band"), 2);
  // The single sound belongs to the band's accepted 2; none of the refusals plays one.
  EXPECT_EQ(finishSounds(), 1u);
}

TEST_F(ItemManagerTest, AStoredNumberOutsideTheListIsNotRestored) {
  h.prefs.setInt("Hat", 7);
  load(piece("Hat", R"("imgs": )" + variants(3)));
  EXPECT_EQ(item("Hat")->index, 0);
  EXPECT_EQ(shownVariant(h.path("Hat")), -1);
  // The refused number stays stored; restoring neither clears nor corrects it.
  EXPECT_EQ(h.prefs.getInt("Hat"), 7);
  EXPECT_TRUE(h.logged("ItemManager Hat: no variant 7 among 3"));
}

// A run of the game over a real preference file, ended before the next one starts.
struct GameRun {
  explicit GameRun(const std::string& dataDir) : rt(options(dataDir)) {}
  // Static because it runs while `rt` is still being initialised.
  static game::RuntimeOptions options(const std::string& dataDir) {
    game::RuntimeOptions o;
    o.dataDir = dataDir;
    return o;
  }
  ItemManager* load(const std::string& objects) {
    auto errors = rt.world.loadSceneJson(scene(objects), "Dress.json", "Dress");
    EXPECT_TRUE(errors.empty());
    rt.world.step(1.0f / 60);
    // The pointer belongs to this run's world, so it must not be used after the run ends. The
    // scene has to contain a top-level "Hat".
    return rt.world.findPath("Hat")->get<ItemManager>();
  }
  game::Runtime rt;
};

TEST(ItemManagerRestart, TheLastChoiceSurvivesARestartUnlessRemoveLoadIsSet) {
  std::string dir = test::makeTempDir() + "/data";
  const std::string hat = piece("Hat", R"("imgs": )" + variants(3));
  const std::string forgetful = piece("Hat", R"("imgs": )" + variants(3) + R"(, "RemoveLoad": true)");
  {
    // The block ends the first run before the second opens the same folder, so the choice can only
    // come from what was left on disk.
    GameRun first(dir);
    first.load(hat)->ChangeItem(2);
  }
  {
    GameRun second(dir);
    ItemManager* m = second.load(hat);
    EXPECT_EQ(m->index, 2);
    EXPECT_EQ(shownVariant(second.rt.world.findPath("Hat")), 2);
    // Same run and same stored 2, but with RemoveLoad the piece starts from its authored state.
    m = second.load(forgetful);
    EXPECT_EQ(m->index, 0);
    EXPECT_EQ(shownVariant(second.rt.world.findPath("Hat")), -1);
  }
  // With an error code, a folder that cannot be removed does not throw and fail the test.
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(dir).parent_path(), ec);
}

struct EndMenusTest : ItemManagerTest {
  void SetUp() override {
    ItemManagerTest::SetUp();
    // MyAdsManager keeps state beyond a single world, so it is reset before and after each test to
    // keep them independent.
    MyAdsManager::resetForTests();
    auto owned = std::make_unique<eng::ads::FakeAds>();
    // Ownership moves to the runtime on the next line; this plain pointer stays only for looking
    // at the banner.
    ads = owned.get();
    h.rt->setAds(std::move(owned));
  }
  void TearDown() override { MyAdsManager::resetForTests(); }
  void loadEnd(bool withServices = true) {
    std::string services = withServices
        ? R"({"name": "LoadAdsApp", "components": [{"type": "TestConnect", "enabled": false}]},)" : "";
    // The banner was set up by the splash.
    h.loadJson(R"({"objects": [{"name": "Ads", "components": [{"type": "MyAdsManager"}]}]})", "Splash");
    h.step();
    // `services` brings its own trailing comma, so leaving it empty still gives valid JSON.
    load(services + R"({"name": "Menu1", "active": false}, {"name": "Menu2", "active": false},)" +
         piece("Hat", R"("imgs": )" + variants(3) + R"(, "isEnd": true, "menu1": "Menu1", "menu2": "Menu2")"));
    // A failed ASSERT leaves only this helper; the calling test would carry on.
    ASSERT_TRUE(ads->bannerVisible());  // the scene shows the banner
  }
  // Needs a scene loaded with the services object, otherwise there is no component to set.
  void setOnline(bool on) { h.find("LoadAdsApp")->get<TestConnect>()->Connected = on; }
  bool menus() { return h.path("Menu1")->activeSelf() && h.path("Menu2")->activeSelf(); }
  eng::ads::FakeAds* ads = nullptr;
};

TEST_F(EndMenusTest, OnlineTheFirstAutoChangeBringsTheMenusOnceAndKeepsTheBannerAway) {
  loadEnd();
  setOnline(true);
  item("Hat")->AutoChange();
  EXPECT_TRUE(menus());
  EXPECT_FALSE(ads->bannerVisible());
  EXPECT_FALSE(h.find("Main Camera")->get<FullScreen>()->EnableBanner);
  EXPECT_EQ(item("Hat")->index, 1);
  // Hidden by hand, so that a second opening by the next change would show.
  h.path("Menu1")->setActive(false);
  item("Hat")->AutoChange();
  EXPECT_FALSE(h.path("Menu1")->activeSelf());
  // The line is logged at each change, whether or not the menus come, so it counts calls and not
  // openings.
  EXPECT_EQ(h.logCount("aaa"), 2);
  EXPECT_EQ(item("Hat")->index, 2);
}

// The connection is checked at the first AutoChange only. That one chance is used up offline, so
// being online for the second brings no menus and leaves the banner in place.
TEST_F(EndMenusTest, OfflineTheFirstTimeTheMenusNeverComeOnThisPiece) {
  loadEnd();
  item("Hat")->AutoChange();
  setOnline(true);
  item("Hat")->AutoChange();
  EXPECT_FALSE(h.path("Menu1")->activeSelf());
  EXPECT_TRUE(ads->bannerVisible());
  EXPECT_EQ(h.logCount("aaa"), 2);
}

TEST_F(EndMenusTest, WithoutTheServicesObjectItCountsAsOffline) {
  loadEnd(false);
  // The change itself does not depend on the connection: the index still goes from 0 to 1.
  item("Hat")->AutoChange();
  EXPECT_FALSE(h.path("Menu1")->activeSelf());
  EXPECT_EQ(item("Hat")->index, 1);
}

}  // namespace
