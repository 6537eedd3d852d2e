// The zone-B loader on the real frame loop: feed and grid picture from the development server.
#include "services/promo/LoadAdsInApp_ZoneB.h"

#include <gtest/gtest.h>

#include "net/NetTestSupport.h"
#include "remote/ServedGame.h"
#include "services/promo/AppInAppGetter.h"
#include "services/promo/ZoneBFeed.h"

namespace {

const eng::Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

/// A grid picture whose quarters, as seen, are red (upper-left), green (upper-right), blue (lower-left)
/// and yellow (lower-right).
void writeGrid(const served::fs::path& file, int w, int h) {
  // For 201 x 101, rows 0 to 50 from the top count as upper and columns 0 to 99 as left. The extra
  // row and column therefore lie on the top and right edges, which the loader leaves out.
  nettest::writePicture(file, w, h, nettest::Encoding::Png, [w, h](int x, int yFromTop) {
    bool upper = yFromTop < h / 2 + h % 2;  // the odd row belongs to the top edge
    bool left = x < w / 2;
    return upper ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
  });
}

// The ids go in unescaped, so a caller who wants an ampersand in one has to write it as an XML
// entity.
std::string feed(const std::string& ids, const std::string& picture) {
  return R"(<?xml version="1.0" encoding="utf-8"?><promo><ids>)" + ids + "</ids><picture>" + picture +
         "</picture></promo>";
}

// A test first puts pictures and overrides in place, then calls start(), which loads the scene.
// The loader fetches the feed by itself from there, sizes zone B by the number of ids, downloads
// one picture and registers a quarter of it per id. settle() waits for that chain, after which the
// slots can be read.
class ZoneBTest : public served::ServedGame {
 protected:
  /// Serves `body` as the feed and starts the services object.
  void start(const std::optional<std::string>& body = std::nullopt) {
    // Without a body the server's own feed stays in place. An empty string is still a body and
    // serves an empty feed.
    if (body) served::writeFile(root() / "promo/zoneb.xml", *body);
    h.loadJson(served::servicesScene(R"({"type": "LoadAdsInApp_ZoneB"})"));
    loader = h.find("LoadAdsApp")->get<LoadAdsInApp_ZoneB>();
    ASSERT_NE(loader, nullptr);
  }
  /// Steps until the feed and any picture download are done.
  void settle() {
    // Waiting for idle alone could succeed before the loader has sent anything, so the feed
    // request must have been seen too.
    ASSERT_TRUE(stepUntil([&] { return server->requestCount("/promo/zoneb.xml") == 1 && idle(); }));
    h.step();
  }
  // Gives nothing both for an index past the end and for a sized slot still empty. Check
  // LengthZoneB where the difference matters.
  static std::optional<GameInit> slot(size_t k) {
    auto& s = AppInAppGetter::games_zoneB;
    return k < s.size() ? s[k] : std::nullopt;
  }
  // Samples the middle of the sprite's part of the texture, well away from the borders between
  // quarters. For the rect {100, 50, 100, 50} that is pixel (150, 75).
  static eng::Rgba8 centreColour(const eng::Sprite& s) {
    return s.texture->pixel(s.rect.x + s.rect.w / 2, s.rect.y + s.rect.h / 2);
  }

  // Borrowed from the services object, which owns the component. It is null until start() has run.
  LoadAdsInApp_ZoneB* loader = nullptr;
};

TEST_F(ZoneBTest, TheDevelopmentServersFeedFillsFourSlots) {
  start();
  EXPECT_EQ(loader->LinkServer, server->url("/promo/zoneb.xml"));
  settle();
  ASSERT_EQ(AppInAppGetter::LengthZoneB, 4);
  // These must match the feed the server delivers by default, in the same order. A change to that
  // feed needs a change here.
  const char* ids[] = {"com.tobbelwick.zoo", "com.tobbelwick.music", "com.tobbelwick.trains", "com.tobbelwick.doctor"};
  for (size_t k = 0; k < 4; ++k) {
    auto g = slot(k);
    ASSERT_TRUE(g) << k;
    EXPECT_EQ(g->GetLink(), ids[k]);
    ASSERT_TRUE(g->GetImage());
    EXPECT_EQ(g->GetImage()->pivot, (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(g->GetImage()->pixelsPerUnit, 100.0f);
  }
  EXPECT_EQ(server->requestCount("/promo/grid_b.png"), 1);  // one download serves all ids
  EXPECT_TRUE(h.logged("zone B picture " + server->url("/promo/grid_b.png") + " ok"));
}

// Rects count y from the bottom, so the upper quarters of a 100-pixel-high picture start at y 50.
// Ids are dealt out left to right, upper row first.
TEST_F(ZoneBTest, EachIdGetsItsQuarterOfAnEvenPicture) {
  writeGrid(root() / "g.png", 200, 100);
  start(feed("a,b,c,d", "g.png"));
  settle();
  struct Expect {
    const char* id;
    eng::IntRect rect;
    eng::Rgba8 colour;
  } expect[] = {{"a", {0, 50, 100, 50}, kRed},
                {"b", {100, 50, 100, 50}, kGreen},
                {"c", {0, 0, 100, 50}, kBlue},
                {"d", {100, 0, 100, 50}, kYellow}};
  for (size_t k = 0; k < 4; ++k) {
    auto g = slot(k);
    ASSERT_TRUE(g && g->GetImage()) << k;
    const eng::Sprite& s = *g->GetImage();
    EXPECT_EQ(g->GetLink(), expect[k].id);
    EXPECT_EQ(s.rect.x, expect[k].rect.x) << k;
    EXPECT_EQ(s.rect.y, expect[k].rect.y) << k;
    EXPECT_EQ(s.rect.w, expect[k].rect.w) << k;
    EXPECT_EQ(s.rect.h, expect[k].rect.h) << k;
    EXPECT_EQ(centreColour(s), expect[k].colour) << k;
    // At 100 pixels per unit, a quarter of 100 x 50 pixels measures 1.0 x 0.5 units.
    EXPECT_FLOAT_EQ(s.size().x, 1.0f);
    EXPECT_FLOAT_EQ(s.size().y, 0.5f);
  }
}

// Halving rounds down: 201 x 101 gives quarters of 100 x 50. Column 200 and the topmost row, y
// 100, belong to no quarter.
TEST_F(ZoneBTest, AnOddPictureLeavesItsLastColumnAndRowOut) {
  writeGrid(root() / "g.png", 201, 101);
  start(feed("a,b,c,d", "g.png"));
  settle();
  int xs[] = {0, 100, 0, 100}, ys[] = {50, 50, 0, 0};
  eng::Rgba8 colours[] = {kRed, kGreen, kBlue, kYellow};
  for (size_t k = 0; k < 4; ++k) {
    auto g = slot(k);
    ASSERT_TRUE(g && g->GetImage()) << k;
    const eng::Sprite& s = *g->GetImage();
    EXPECT_EQ(s.rect.x, xs[k]);
    EXPECT_EQ(s.rect.y, ys[k]);
    EXPECT_EQ(s.rect.w, 100);
    EXPECT_EQ(s.rect.h, 50);
    EXPECT_EQ(centreColour(s), colours[k]) << k;
  }
}

// The zone's length follows the number of ids, not the four quarters. The two lower quarters
// simply go unused.
TEST_F(ZoneBTest, FewerIdsTakeTheFirstQuarters) {
  writeGrid(root() / "g.png", 200, 100);
  start(feed("a,b", "g.png"));
  settle();
  ASSERT_EQ(AppInAppGetter::LengthZoneB, 2);
  EXPECT_EQ(slot(0)->GetLink(), "a");
  EXPECT_EQ(centreColour(*slot(0)->GetImage()), kRed);
  EXPECT_EQ(slot(1)->GetLink(), "b");
  EXPECT_EQ(centreColour(*slot(1)->GetImage()), kGreen);
}

// The length is still 6, because it is set from the id count, but there are only four quarters to
// hand out. Slots 4 and 5 stay empty.
TEST_F(ZoneBTest, MoreThanFourIdsRegisterTheFirstFour) {
  writeGrid(root() / "g.png", 200, 100);
  start(feed("a,b,c,d,e,f", "g.png"));
  settle();
  ASSERT_EQ(AppInAppGetter::LengthZoneB, 6);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(slot(k)->GetLink(), std::string(1, static_cast<char>('a' + k)));
  EXPECT_FALSE(slot(4));
  EXPECT_FALSE(slot(5));
  EXPECT_EQ(AppInAppGetter::pushCountZoneB(), 4);
}

// The empty piece keeps its place. Skipping it would move "c" to slot 1 and pair it with the wrong
// quarter.
TEST_F(ZoneBTest, AnEmptyPieceRegistersAnEmptyId) {
  writeGrid(root() / "g.png", 200, 100);
  start(feed("a,,c,d", "g.png"));
  settle();
  ASSERT_TRUE(slot(1));
  EXPECT_EQ(slot(1)->GetLink(), "");
  EXPECT_EQ(centreColour(*slot(1)->GetImage()), kGreen);
  EXPECT_EQ(slot(2)->GetLink(), "c");
}

// The XML entity is decoded before the check, so the second id reaches it with a real ampersand.
// The third fails on its space and the fourth on its slashes. Each keeps its slot and picture and
// loses only its link.
TEST_F(ZoneBTest, AnIdThatIsNoPlainPackageNameRegistersAsEmpty) {
  writeGrid(root() / "g.png", 200, 100);
  start(feed("com.good,com.bad&amp;referrer=x,com.b d,com.x/../y", "g.png"));
  settle();
  EXPECT_EQ(slot(0)->GetLink(), "com.good");
  for (size_t k = 1; k < 4; ++k) {
    ASSERT_TRUE(slot(k));
    EXPECT_EQ(slot(k)->GetLink(), "") << k;
    EXPECT_TRUE(slot(k)->GetImage());
  }
}

// The name becomes part of the generated test's name, so it may hold letters and digits only. The
// override applies to /g.png, whatever picture the feed names.
struct EmptyCase {
  const char* name;
  std::string picture;
  devsrv::Override pictureAnswer;
};

class ZoneBWithoutPicture : public ZoneBTest, public ::testing::WithParamInterface<EmptyCase> {};

// The zone is sized from the ids alone, so it has length 4 even when no picture can be had. Unlike
// zones AC and ACEnd, zone B gets no empty entries after a failed download: the slots stay
// unfilled.
TEST_P(ZoneBWithoutPicture, SizesTheZoneAndLeavesItEmpty) {
  writeGrid(root() / "g.png", 200, 100);
  // Set before start(), since the loader begins requesting on its own once the scene is loaded.
  server->setOverride("/g.png", GetParam().pictureAnswer);
  start(feed("a,b,c,d", GetParam().picture));
  settle();
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 4);
  for (size_t k = 0; k < 4; ++k) EXPECT_FALSE(slot(k)) << k;
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneB());
}

// The cases fail at different stages: no picture named, an error status, a full body that is no
// image, an image cut off after 40 bytes, and a file that does not exist.
INSTANTIATE_TEST_SUITE_P(Cases, ZoneBWithoutPicture,
                         ::testing::Values(EmptyCase{"None", "NONE", {}},
                                           EmptyCase{"NotFound", "g.png", {.status = 404}},
                                           EmptyCase{"NotAPicture", "g.png", {.generatedBytes = 500}},
                                           EmptyCase{"CutPicture", "g.png", {.cutAfterBytes = 40}},
                                           EmptyCase{"Missing", "nothing-here.png", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing picture node has the same effect as the word NONE: three ids still give length 3.
TEST_F(ZoneBTest, LackingThePictureNodeSizesTheZoneOnly) {
  start(R"(<?xml version="1.0"?><promo><ids>a,b,c</ids></promo>)");
  settle();
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 3);
  EXPECT_FALSE(slot(0));
}

// Here the override applies to the feed itself, while the body is what gets written to the feed's
// file.
struct IgnoredFeed {
  const char* name;
  std::string body;
  devsrv::Override answer;
};

class ZoneBIgnored : public ZoneBTest, public ::testing::WithParamInterface<IgnoredFeed> {};

// A rejected feed must have no effect at all: the length stays 0, whereas a good feed with a bad
// picture still sizes the zone. The request count shows that the loader stopped before asking for
// the picture.
TEST_P(ZoneBIgnored, LeavesZoneBUnsized) {
  writeGrid(root() / "g.png", 200, 100);
  server->setOverride("/promo/zoneb.xml", GetParam().answer);
  start(GetParam().body);
  settle();
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 0);
  EXPECT_TRUE(AppInAppGetter::games_zoneB.empty());
  EXPECT_EQ(server->requestCount("/g.png"), 0);
}

// The first 60 characters hold the declaration and the ids and end just inside the picture tag, so
// the promo element is never closed. The two status cases carry a valid feed, which leaves the
// status as the only reason to ignore them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneBIgnored,
    ::testing::Values(IgnoredFeed{"NoDeclaration", "<promo><ids>a,b,c,d</ids><picture>g.png</picture></promo>", {}},
                      IgnoredFeed{"NotWellFormed", feed("a,b", "g.png").substr(0, 60), {}},
                      IgnoredFeed{"EmptyBody", "", {}},
                      IgnoredFeed{"ErrorStatus", feed("a,b", "g.png"), {.status = 500}},
                      IgnoredFeed{"NotFound", feed("a,b", "g.png"), {.status = 404}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A feed of exactly `units` 16-bit units, padded inside a comment after the feed element.
std::string feedOfLength(size_t units, bool wideCharacters) {
  std::string base = feed("a,b,c,d", "g.png") + "<!--";
  std::string end = "-->";
  // The feed and comment marks take 102 units, so 999 leaves 897 for padding. They are plain
  // ASCII, where bytes and units agree. A request below 102 would wrap round to a huge unsigned
  // number.
  size_t left = units - base.size() - end.size();
  std::string pad;
  if (wideCharacters) {
    for (; left >= 2; left -= 2) pad += "\xf0\x9f\x90\xb6";  // two units each
  }
  // Fills what the wide characters could not: 897 is odd, so 448 of them leave one unit for a
  // single 'x'.
  pad += std::string(left, 'x');
  return base + pad + end;
}

// The longest feed that is still read. The next test adds one unit and crosses the limit.
TEST_F(ZoneBTest, AFeedOf999UnitsIsRead) {
  writeGrid(root() / "g.png", 200, 100);
  std::string body = feedOfLength(999, false);
  ASSERT_EQ(body.size(), 999u);
  start(body);
  settle();
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 4);
  EXPECT_TRUE(slot(3));
}

TEST_F(ZoneBTest, AFeedOf1000UnitsIsIgnored) {
  writeGrid(root() / "g.png", 200, 100);
  std::string body = feedOfLength(1000, false);
  ASSERT_EQ(body.size(), 1000u);
  start(body);
  settle();
  // The body is kept even though it is too long to be parsed, so a filled jsonData() does not mean
  // that the feed was accepted.
  EXPECT_EQ(loader->jsonData(), body);
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 0);
}

// Each wide character takes four bytes but two units. The body comes to 1895 bytes and 999 units,
// so a limit on bytes would refuse it.
TEST_F(ZoneBTest, TheLimitCountsUnitsNotBytes) {
  writeGrid(root() / "g.png", 200, 100);
  std::string body = feedOfLength(999, true);
  ASSERT_GT(body.size(), 1000u);
  ASSERT_EQ(promo::utf16Length(body), 999u);
  start(body);
  settle();
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 4);
}

TEST_F(ZoneBTest, WithoutServerNothingHappens) {
  // Stopped before the scene loads, so that the loader's very first request already fails.
  server->stop();
  start();
  // settle() cannot be used, because no request ever reaches the server. A second of running gives
  // the loader time to try before idle() is asked.
  runFor(1);
  ASSERT_TRUE(stepUntil([&] { return idle(); }));
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 0);
}

// The push counter is checked because pushing the same ids again could leave the slots looking
// unchanged.
TEST_F(ZoneBTest, NoneRegistersTheNextIdsWithQuartersAlreadyCut) {
  writeGrid(root() / "g.png", 200, 100);
  start(feed("a,b,c,d", "g.png"));
  settle();
  // All four registered; a further call finds no quarter for index 4 and stops.
  EXPECT_EQ(loader->nextIndex(), 4);
  loader->setImage();
  EXPECT_EQ(AppInAppGetter::pushCountZoneB(), 4);
}

}  // namespace
