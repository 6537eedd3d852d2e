// The reading of the remote settings record and of the end record, as one table of texts and outcomes.
#include "services/remote/RemoteRecord.h"

#include <gtest/gtest.h>

#include <ostream>

namespace remote {

// Lets GoogleTest print a readable record when a comparison fails. It has to be in the record's
// own namespace, where argument-dependent lookup finds it.
void PrintTo(const SettingsRecord& r, std::ostream* os) {
  // An unset number prints as "-", so it cannot be mistaken for a 0 that was read.
  auto num = [&](const char* n, const std::optional<int>& v) {
    *os << n << "=" << (v ? std::to_string(*v) : "-") << " ";
  };
  num("case", r.caseToUse);
  num("load", r.loadTime);
  num("show", r.showTime);
  // A part that was not reached is left out altogether, while one read with empty values prints as
  // "picture=[|]".
  if (r.singlePicture) *os << "picture=[" << r.singlePicture->link << "|" << r.singlePicture->storeId << "] ";
  if (r.grid) *os << "grid=[" << r.grid->storeIds << "|" << r.grid->link << "] ";
  if (r.privacyOn) *os << "privacy=" << *r.privacyOn << " ";
  if (r.policyOn) *os << "policy=" << *r.policyOn;
}

void PrintTo(const EndRecord& r, std::ostream* os) {
  if (r.singlePicture) *os << "picture=[" << r.singlePicture->link << "|" << r.singlePicture->storeId << "] ";
  if (r.grid) *os << "grid=[" << r.grid->storeIds << "|" << r.grid->link << "]";
}

}  // namespace remote

namespace {

using remote::EndRecord;
using remote::GridHandOff;
using remote::PictureHandOff;
using remote::SettingsRecord;

// The ids stay one comma-separated text, since the record hands them on unsplit. Declared above
// the tables because their initialisers use it.
const std::string kIds = "com.example.one,com.example.two,com.example.three,com.example.four";

/// The worked example: every step runs.
const std::string kExample =
    "privacy=on|policy=off|case=1|load=6|show=3|ids=" + kIds + "|grid=LINK-A|pid=com.example.five|pic=LINK-B";

// The outcome when the reading ends after the three integers: no hand-offs, and both switches
// unset instead of false.
SettingsRecord timings(int c, int l, int s) {
  SettingsRecord r;
  r.caseToUse = c;
  r.loadTime = l;
  r.showTime = s;
  return r;
}

// The outcome when every step runs. The defaults are the numbers and links of kExample, so a case
// names just what it changes.
SettingsRecord full(bool privacy, bool policy, int c = 1, int l = 6, int s = 3, std::string pictureLink = "LINK-B",
                    std::string gridLink = "LINK-A") {
  SettingsRecord r = timings(c, l, s);
  // The two hand-offs take their members in opposite order, the picture its link first and the
  // grid its ids first. Both members are text, so a swap would still compile.
  r.singlePicture = PictureHandOff{std::move(pictureLink), "com.example.five"};
  r.grid = GridHandOff{kIds, std::move(gridLink)};
  r.privacyOn = privacy;
  r.policyOn = policy;
  return r;
}

struct SettingsCase {
  const char* name;
  std::string text;
  SettingsRecord expected;
};

// The picture is taken before the grid, so a fault in the grid's positions leaves exactly this
// state.
SettingsRecord withPicture(SettingsRecord r) {
  r.singlePicture = PictureHandOff{"LINK-B", "com.example.five"};
  return r;
}

// The outcome when the second integer cannot be read.
SettingsRecord caseOnly(int c) {
  SettingsRecord r;
  r.caseToUse = c;
  return r;
}

// The outcome when the third integer cannot be read.
SettingsRecord caseAndLoad(int c, int l) {
  SettingsRecord r = caseOnly(c);
  r.loadTime = l;
  return r;
}

// Fewer than five positions give nothing, and fewer than nine give the timings at most. The first
// five values are cut out before any number is read: "case=1|6|show=3" loses even the case, while
// "load=5s" still keeps it. Then come the picture, the grid and the switches, and the first step
// that fails ends the reading with the earlier results kept. Keys are not looked at, but a missing
// "=" counts as a failure.
const SettingsCase kSettingsCases[] = {
    {"WorkedExample", kExample, full(true, false)},
    {"EmptyBody", "", {}},
    {"OnlyLineBreak", "\n", {}},
    {"FourPositions", "privacy=on|policy=on|case=1|load=6", {}},
    {"FivePositionsSetOnlyTimings", "privacy=on|policy=on|case=1|load=6|show=3", timings(1, 6, 3)},
    {"EightPositionsSetOnlyTimings", "privacy=on|policy=on|case=1|load=6|show=3|ids=" + kIds + "|grid=LINK-A|pid=x",
     timings(1, 6, 3)},
    {"EmptyPositionsCount", "|||||||||", {}},
    {"OtherKeysSameEffect", "a=on|b=off|c=1|d=6|e=3|f=" + kIds + "|g=LINK-A|h=com.example.five|i=LINK-B",
     full(true, false)},
    {"EmptyKeysSameEffect", "=on|=off|=1|=6|=3|=" + kIds + "|=LINK-A|=com.example.five|=LINK-B", full(true, false)},
    {"OnCapitalised", "p=On|q=ON|case=1|load=6|show=3|ids=" + kIds + "|grid=LINK-A|pid=com.example.five|pic=LINK-B",
     full(false, false)},
    {"OnWithSpace", "p=on |q=on|case=1|load=6|show=3|ids=" + kIds + "|grid=LINK-A|pid=com.example.five|pic=LINK-B",
     full(false, true)},
    {"OnWithLineBreak",
     "p=on\n|q= on|case=1|load=6|show=3|ids=" + kIds + "|grid=LINK-A|pid=com.example.five|pic=LINK-B",
     full(false, false)},
    {"IntegersWithSpaceAndLineBreak",
     "p=on|q=on|case= 3 |load=\n12\r\n|show=\t-1|ids=" + kIds + "|grid=LINK-A|pid=com.example.five|pic=LINK-B",
     full(true, true, 3, 12, -1)},
    {"PlusSign", "p=on|q=on|case=+2|load=+0|show=4", timings(2, 0, 4)},
    {"CaseOutOfRangeKept", "p=on|q=on|case=7|load=0|show=99", timings(7, 0, 99)},
    {"CaseNotIntegerStopsAll", "p=on|q=on|case=5s|load=6|show=3", {}},
    {"LoadFiveSecondsStops", "p=on|q=on|case=1|load=5s|show=3|ids=" + kIds + "|grid=A|pid=b|pic=C", caseOnly(1)},
    {"ShowNotIntegerStops", "p=on|q=on|case=1|load=6|show=x|ids=" + kIds + "|grid=A|pid=b|pic=C", caseAndLoad(1, 6)},
    {"EmptyIntegerStops", "p=on|q=on|case=|load=6|show=3", {}},
    {"SignOnlyStops", "p=on|q=on|case=-|load=6|show=3", {}},
    {"InnerSpaceStops", "p=on|q=on|case=1 2|load=6|show=3", {}},
    {"IntegerOverflowStops", "p=on|q=on|case=1|load=2147483648|show=3", caseOnly(1)},
    {"IntegerLimitsKept", "p=on|q=on|case=-2147483648|load=2147483647|show=0", timings(-2147483648, 2147483647, 0)},
    {"PrivacyWithoutEqualsStopsAll", "on|policy=on|case=1|load=6|show=3", {}},
    {"LoadWithoutEqualsStopsAll", "p=on|q=on|case=1|6|show=3", {}},
    {"CaseWithoutEqualsStopsAll", "p=on|q=on|1|load=6|show=3", {}},
    {"PictureIdWithoutEqualsStopsAfterTimings",
     "p=on|q=on|case=1|load=6|show=3|ids=" + kIds + "|grid=LINK-A|com.example.five|pic=LINK-B", timings(1, 6, 3)},
    {"GridLinkWithoutEqualsStopsAfterPicture",
     "p=on|q=on|case=1|load=6|show=3|ids=" + kIds + "|LINK-A|pid=com.example.five|pic=LINK-B",
     withPicture(timings(1, 6, 3))},
    {"SecondEqualsCutsValue",
     "p=on=yes|q=on|case=1|load=6|show=3|ids=" + kIds + "|grid=LINK-A|pid=com.example.five|pic=LINK-B?size=2",
     full(true, true, 1, 6, 3, "LINK-B?size")},
    {"ExtraPositionsIgnored", kExample + "|extra=1|more=x|=|||", full(true, false)},
    {"ExtraPositionWithoutEqualsIgnored", kExample + "|garbage", full(true, false)},
    {"TrailingLineBreakBelongsToLastValue", kExample + "\n", full(true, false, 1, 6, 3, "LINK-B\n")},
    {"EmptyValuesHandedOn", "p=on|q=on|case=1|load=6|show=3|ids=|grid=|pid=|pic=",
     [] {
       // Empty values are still values: both hand-offs are set with empty text, and the switches
       // behind them are reached.
       SettingsRecord r = timings(1, 6, 3);
       r.singlePicture = PictureHandOff{"", ""};
       r.grid = GridHandOff{"", ""};
       r.privacyOn = true;
       r.policyOn = true;
       return r;
     }()},
};

class SettingsRecordReading : public ::testing::TestWithParam<SettingsCase> {};

// Compares the whole record, so a part set beyond the expected step fails the case as much as a
// missing one.
TEST_P(SettingsRecordReading, YieldsWhatItsStepsReached) {
  EXPECT_EQ(remote::readSettingsRecord(GetParam().text), GetParam().expected);
}

// The case's name replaces the default index in the test name, so a failure points straight to its
// row.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsRecordReading, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// As SettingsCase, for the record that has no timings and no switches.
struct EndCase {
  const char* name;
  std::string text;
  EndRecord expected;
};

// Both hand-offs of kEnd. The link is a parameter because it comes last in the text, where an
// extra "=" or a line break ends up in it.
EndRecord endFull(std::string pictureLink = "LINK-D") {
  EndRecord r;
  r.singlePicture = PictureHandOff{std::move(pictureLink), "com.example.six"};
  r.grid = GridHandOff{kIds, "LINK-C"};
  return r;
}

// The same four positions, in the same order, that follow the timings in the settings record.
const std::string kEnd = "ids=" + kIds + "|grid=LINK-C|pid=com.example.six|pic=LINK-D";

// All four positions must be there before anything is taken. The picture is read first although it
// stands last, so a fault in its id loses both hand-offs, while a fault in the grid's ids keeps
// the picture.
const EndCase kEndCases[] = {
    {"Full", kEnd, endFull()},
    {"EmptyBody", "", {}},
    {"ThreePositions", "ids=" + kIds + "|grid=LINK-C|pid=com.example.six", {}},
    {"OtherKeys", "=" + kIds + "|x=LINK-C|y=com.example.six|z=LINK-D", endFull()},
    {"ExtraPositionsIgnored", kEnd + "|more=1|x", endFull()},
    {"PictureIdWithoutEqualsStopsAll", "ids=" + kIds + "|grid=LINK-C|com.example.six|pic=LINK-D", {}},
    {"GridIdsWithoutEqualsKeepsPicture", kIds + "|grid=LINK-C|pid=com.example.six|pic=LINK-D",
     [] {
       // Built by hand because endFull() always sets the grid, which must stay unset here.
       EndRecord r;
       r.singlePicture = PictureHandOff{"LINK-D", "com.example.six"};
       return r;
     }()},
    {"SecondEqualsCutsLink", kEnd + "?a=b", endFull("LINK-D?a")},
    {"TrailingLineBreakBelongsToLink", kEnd + "\n", endFull("LINK-D\n")},
};

class EndRecordReading : public ::testing::TestWithParam<EndCase> {};

// An unset hand-off and one with empty text compare as different, so the table can tell a skipped
// step from an empty value.
TEST_P(EndRecordReading, YieldsWhatItsStepsReached) {
  EXPECT_EQ(remote::readEndRecord(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndRecordReading, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit bounds the work and the memory by the positions the record uses, not by the length of
// the answer.
TEST(RecordPositions, OnlyTheFirstPositionsAreSplit) {
  // A million separators would make 1,000,001 positions if all were split.
  std::string many(1'000'000, '|');
  // The result holds views into the text and no copies, so many has to outlive p.
  auto p = remote::splitPositions(many, remote::kSettingsPositions);
  EXPECT_EQ(p.size(), remote::kSettingsPositions);
  for (auto v : p) EXPECT_TRUE(v.empty());
  // A limit above the number of positions adds nothing: two come back and not nine.
  EXPECT_EQ(remote::splitPositions("a|b", 9), (std::vector<std::string_view>{"a", "b"}));
  // What follows the limit is dropped and does not stick to the last piece, which is "b" and not
  // "b|c|d|e".
  EXPECT_EQ(remote::splitPositions("a|b|c|d|e", 2), (std::vector<std::string_view>{"a", "b"}));
}

// In "=v=w=x" the value begins after the first "=" and ends at the second, giving "v". The key
// before it may be empty. This is also why a link with a query such as "LINK-B?size=2" comes out
// as "LINK-B?size".
TEST(RecordPositions, ValueIsBetweenFirstAndSecondEquals) {
  EXPECT_EQ(remote::positionValue("k=v"), std::optional<std::string_view>("v"));
  EXPECT_EQ(remote::positionValue("=v=w=x"), std::optional<std::string_view>("v"));
  // An empty value is handed on, whereas the missing "=" in the next check gives nothing and makes
  // the record's reading stop.
  EXPECT_EQ(remote::positionValue("k="), std::optional<std::string_view>(""));
  EXPECT_EQ(remote::positionValue("kv"), std::nullopt);
}

}  // namespace
