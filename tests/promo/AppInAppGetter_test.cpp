// The run-wide registry of promoted games: sizing, pushing, and the paired zone-B picks.
#include "services/promo/AppInAppGetter.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace {

// Covers the static registry that all promotion loaders push into and all displays read from. The
// state belongs to the whole run rather than to an object, so each test starts and ends with a
// reset. Zones AC and ACEnd hand out slot 0, while zone B hands out random slots in pairs.
class AppInAppGetterTest : public ::testing::Test {
 protected:
  // Seeding with a fixed number makes the zone-B draws the same on every run, so the statistical
  // tests below cannot fail by chance.
  void SetUp() override {
    AppInAppGetter::resetForTests();
    eng::Random::seed(7);
  }
  void TearDown() override { AppInAppGetter::resetForTests(); }

  static eng::SpritePtr sprite(int w = 10) {
    return eng::Sprite::create(std::make_shared<eng::Texture>(w, 10), {0, 0, w, 10}, {0.5f, 0.5f}, 100);
  }
  /// Zone B with entries "g0".."g3" in slots 0..3, so a pick names its slot.
  static void fillZoneB(int n = 4) {
    // Sizing has to come first: a push into a zone of length 0 is dropped.
    AppInAppGetter::SetLengthGameZoneB(n);
    for (int k = 0; k < n; ++k) AppInAppGetter::PushGame_ZoneB("g" + std::to_string(k), sprite());
  }
  // Turns a zone-B entry back into its slot number: "g2" has '2' at index 1, giving 2. No entry
  // gives -1. This works only for the one-digit names that fillZoneB() makes.
  static int pick() {
    auto g = AppInAppGetter::GetGame_ZoneB();
    return g ? g->GetLink()[1] - '0' : -1;
  }
};

TEST_F(AppInAppGetterTest, UnsizedZonesYieldNothing) {
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneACEnd());
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneB());
  // A push into a zone of length 0 stores nothing.
  AppInAppGetter::PushGame_ZoneAC("x", sprite());
  AppInAppGetter::PushGame_ZoneB("x", sprite());
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());
  EXPECT_TRUE(AppInAppGetter::games_zoneAC.empty());
  // A dropped push does not advance the counter either, so the first push after sizing still lands
  // in slot 0.
  EXPECT_EQ(AppInAppGetter::pushCountZoneAC(), 0);
}

// Reading does not use an entry up: three reads return the same slot 0, and slot 1 is never
// needed.
TEST_F(AppInAppGetterTest, ZoneAcYieldsSlotZeroOnceItArrived) {
  AppInAppGetter::SetLengthGameZoneAC(2);
  EXPECT_EQ(AppInAppGetter::LengthZoneAC, 2);
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());  // sized, picture still on its way
  auto img = sprite();
  AppInAppGetter::PushGame_ZoneAC("a,b,c,d", img);
  for (int i = 0; i < 3; ++i) {
    auto g = AppInAppGetter::GetGame_ZoneAC();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetLink(), "a,b,c,d");
    EXPECT_EQ(g->GetImage(), img);
  }
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneACEnd());
}

// With length 2 the pushes land in slots 0, 1, 0, 1. After "third" the zone holds "third" and
// "second", and "fourth" then replaces "second".
TEST_F(AppInAppGetterTest, PushFillsFromTheFrontAgainWhenFull) {
  AppInAppGetter::SetLengthGameZoneACEnd(2);
  AppInAppGetter::PushGame_ZoneACEnd("first", sprite());
  AppInAppGetter::PushGame_ZoneACEnd("second", sprite());
  AppInAppGetter::PushGame_ZoneACEnd("third", sprite());
  auto& slots = AppInAppGetter::games_zoneACEnd;
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0]->GetLink(), "third");
  EXPECT_EQ(slots[1]->GetLink(), "second");
  AppInAppGetter::PushGame_ZoneACEnd("fourth", sprite());
  EXPECT_EQ(slots[1]->GetLink(), "fourth");
  EXPECT_EQ(AppInAppGetter::GetGame_ZoneACEnd()->GetLink(), "third");
}

// The counter outlives a resize: one push leaves it at 1, so after sizing to 2 again the next push
// goes to slot 1.
TEST_F(AppInAppGetterTest, SizingDropsEntriesButKeepsTheCounter) {
  AppInAppGetter::SetLengthGameZoneAC(2);
  AppInAppGetter::PushGame_ZoneAC("one", sprite());
  AppInAppGetter::SetLengthGameZoneAC(2);
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());
  // A second load continues at the old counter: slot 1, leaving slot 0 empty.
  AppInAppGetter::PushGame_ZoneAC("two", sprite());
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneAC());
  EXPECT_EQ(AppInAppGetter::games_zoneAC[1]->GetLink(), "two");
  // A negative length is taken as 0.
  AppInAppGetter::SetLengthGameZoneB(-3);
  EXPECT_EQ(AppInAppGetter::LengthZoneB, 0);
  EXPECT_FALSE(AppInAppGetter::GetGame_ZoneB());
}

// An entry with no link and no picture still counts as an entry, unlike a sized slot that nothing
// was pushed into. Readers must check the picture as well as the entry.
TEST_F(AppInAppGetterTest, EntriesKeepAFailedDownloadAsEmpty) {
  AppInAppGetter::SetLengthGameZoneAC(2);
  AppInAppGetter::PushGame_ZoneAC("", nullptr);
  auto g = AppInAppGetter::GetGame_ZoneAC();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->GetLink().empty());
  EXPECT_FALSE(g->GetImage());
}

TEST_F(AppInAppGetterTest, TheTwoPicksOfAPairDiffer) {
  fillZoneB();
  std::set<int> firsts, seconds;
  for (int round = 0; round < 500; ++round) {
    int a = pick();
    int b = pick();
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    EXPECT_NE(a, b) << "round " << round;
    firsts.insert(a);
    seconds.insert(b);
    // A re-drawn second pick is never slot 3; with the first pick 3 none is needed.
    if (b == 3) {
      EXPECT_NE(a, 3);
    }
  }
  // Both halves of a pair must reach all four slots, so avoiding the first pick may not shut any
  // slot out of the second.
  EXPECT_EQ(firsts, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(seconds, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(AppInAppGetterTest, CallsPairUpGlobally) {
  // Tells pairing apart from a rule that each pick differs from the one before. Under such a rule
  // call 5 could never equal call 4, and the flag would stay false.
  bool fifthRepeatedFourth = false;
  for (int seed = 1; seed <= 200; ++seed) {
    // The reset starts each seed at the first half of a pair, so p[0] and p[1] belong together.
    AppInAppGetter::resetForTests();
    fillZoneB();
    eng::Random::seed(static_cast<uint64_t>(seed));
    int p[6];
    for (int& v : p) v = pick();
    EXPECT_NE(p[0], p[1]);
    EXPECT_NE(p[2], p[3]);
    // Call 5 opens a new pair: it may repeat call 4, and call 6 completes it.
    if (p[4] == p[3]) fifthRepeatedFourth = true;
    EXPECT_NE(p[4], p[5]);
  }
  EXPECT_TRUE(fifthRepeatedFourth);
}

// The draw ignores the zone's length. With two slots filled, a draw of 2 or 3 finds no slot and
// returns nothing, and lastPickZoneB() still tells which number was drawn.
TEST_F(AppInAppGetterTest, PicksBeyondAShortZoneYieldNothing) {
  fillZoneB(2);
  int none = 0, some = 0;
  for (int i = 0; i < 200; ++i) {
    int k = pick();
    if (k == -1) {
      ++none;
      EXPECT_GE(AppInAppGetter::lastPickZoneB(), 2);
    } else {
      ++some;
      EXPECT_LT(k, 2);
    }
  }
  // Both outcomes must occur, or one branch of the loop would have checked nothing.
  EXPECT_GT(none, 0);
  EXPECT_GT(some, 0);
}

}  // namespace
