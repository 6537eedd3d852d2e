/*
 * Feeds scene text and files to the loader and checks what the world holds afterwards. Broken
 * scenes come from a table: each must give an error that names the file, object and field, and
 * must leave the existing world untouched. Sound scenes check how settings, references,
 * transforms, layout marks and enumerations are bound. Chains of nested objects, built by shared
 * helpers, probe the depth limit through scene text, scene files, the scene checker and templates.
 * The last test covers the number format used in log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Probe.h"
#include "main/Runner.h"
#include "support/Harness.h"

using namespace eng;

namespace {

/// `depth` objects, each the only child of the one before, named "L".
std::string nested(int depth) {
  std::string s;
  // All the openings are written first, then as many closings, so the innermost object has an
  // empty children list. For depth 2 the result is {"name": "L", "children": [{"name": "L",
  // "children": []}]}. Plain loops keep this helper off the call stack even at 20000 levels.
  for (int i = 0; i < depth; ++i) s += R"({"name": "L", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

std::string nestedScene(int depth) { return R"({"objects": [)" + nested(depth) + "]}"; }

// Path of the object at the given depth, counted from 1 for the root: depth 3 gives "L/L/L". Depth
// 0 would also give "L", so callers pass at least 1.
std::string chainPath(int depth) {
  std::string p = "L";
  for (int i = 1; i < depth; ++i) p += "/L";
  return p;
}

// One level more than allowed. Both strings must stay at namespace scope and above kBad, whose
// rows keep bare pointers into them through c_str(): a local string would leave those pointers
// dangling, and a later definition would not be built yet when the table is filled.
const std::string kTooDeep = nestedScene(World::kMaxSceneDepth + 1);
// The path ends at the last permitted object, not at the one too many, because the fault is
// reported on that object's children field. The 64 in the message is literal text, so changing
// kMaxSceneDepth means changing it here and in the tests below.
const std::string kTooDeepError = "Bad.json: " + chainPath(World::kMaxSceneDepth) +
                                  ": children: objects nested deeper than 64 levels";

struct BadFile {
  const char* what;
  const char* text;
  const char* error;  // the whole first error line
};

// Each row should hold one fault that is reported first, since only the first error is compared.
// The integer rows sit just past a boundary: 18446744073709551615 is the largest unsigned 64-bit
// value and doesn't fit a signed one, while 4294967297 is 2^32 + 1 and would turn into a
// harmless-looking 1 if it were cut to 32 bits.
const BadFile kBad[] = {
    {"cut off", R"({"objects": [{"name": "A")", "Bad.json: malformed JSON:"},
    {"not a scene", R"([1, 2])", "Bad.json: a scene file holds {\"objects\": [ ... ]}"},
    {"unknown component type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     "Bad.json: A/B: type: unknown component type \"Nope\""},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
     "Bad.json: A: Probe.lable: unknown field"},
    {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": 3}]}]})",
     "Bad.json: A: Probe.label: expected a text"},
    {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Table/Item2"}]}]})",
     "Bad.json: A: Probe.other: reference \"Table/Item2\" resolves to nothing"},
    {"reference without the component", R"({"objects": [{"name": "A", "components": [{"type": "Camera"}]},
       {"name": "B", "components": [{"type": "UIButton", "target": "A"}, {"type": "Animator", "clips": {"1": {"events": [{"time": 0, "method": "Hit", "target": "Nowhere"}]}}}]}]})",
     "Bad.json: B: Animator.clips: reference \"Nowhere\" resolves to nothing"},
    {"reference to an object without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cam": "B"}]}, {"name": "B"}]})",
     "Bad.json: A: Probe.cam: \"B\" has no Camera"},
    {"object without name", R"({"objects": [{"tag": "x"}]})", "Bad.json: (object): name: every object needs a text \"name\""},
    {"unknown object field", R"({"objects": [{"name": "A", "colour": 1}]})", "Bad.json: A: colour: unknown field"},
    {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/none.wav"}]}]})",
     "Bad.json: A: AudioSource.clip: no asset \"sounds/none.wav\""},
    {"asset outside the folders", R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "../secret.wav"}]}]})",
     "Bad.json: A: AudioSource.clip: no asset \"../secret.wav\""},
    {"bad clip key", R"({"objects": [{"name": "A", "components": [{"type": "Animator", "clips": {"one": {}}}]}]})",
     "Bad.json: A: Animator.clips: clip key \"one\" is not an integer state value"},
    {"enumeration value outside the enumeration",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "mode": 2}]}]}]})",
     "Bad.json: A/B: Probe.mode: 2 is not a value of the enumeration: one of -1 (Back), 0 (Off), 1 (On), 5 (Blink)"},
    {"enumeration value as a name", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mode": "On"}]}]})",
     "Bad.json: A: Probe.mode: expected an integer: one of -1 (Back), 0 (Off), 1 (On), 5 (Blink)"},
    {"enumeration value beyond 64 bits",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mode": 18446744073709551615}]}]})",
     "Bad.json: A: Probe.mode: expected an integer: one of"},
    {"integer beyond its type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "hits": 4294967297}]}]})",
     "Bad.json: A: Probe.hits: the integer 4294967297 is out of range"},
    {"objects nested too deep", kTooDeep.c_str(), kTooDeepError.c_str()},
    {"unknown layout role", R"({"objects": [{"name": "A", "layout": {"roles": ["watch", "wach"]}}]})",
     "Bad.json: A: layout.roles: \"wach\" is not a role: one of watch, live, hud, cover, modal"},
    {"unknown layout field", R"({"objects": [{"name": "A", "layout": {"role": ["watch"]}}]})",
     "Bad.json: A: layout.role: unknown field"},
    {"layout character without a name", R"({"objects": [{"name": "A", "layout": {"character": ""}}]})",
     "Bad.json: A: layout.character: expected a name"},
};

class BadScene : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScene, NamesFileObjectAndFieldAndLoadsNothing) {
  test::Harness h;
  // This object stands for a scene already running. The count of 1 at the end shows both that it
  // survived and that no half-built object from the rejected file stayed behind.
  h.world.createObject("Before");
  auto errors = h.world.loadSceneJson(GetParam().text, "Bad.json", "Bad");
  ASSERT_FALSE(errors.empty()) << GetParam().what;
  // rfind with position 0 matches only at the start, so this is a prefix test. It lets a row stop
  // early, as "malformed JSON:" does, without fixing the words that follow.
  EXPECT_EQ(errors[0].rfind(GetParam().error, 0), 0u) << errors[0];
  EXPECT_NE(h.find("Before"), nullptr);
  EXPECT_EQ(h.find("A"), nullptr);
  EXPECT_EQ(h.world.objectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Loader, BadScene, ::testing::ValuesIn(kBad));

TEST(SceneLoader, BindsSettingsReferencesAndTransforms) {
  test::Harness h;
  // A refers to B/C, which comes later in the file and sits under an inactive parent, so
  // references can't be resolved while objects are still being read in order. The transform values
  // test the edges too: a scale of two numbers gets z = 1, and a rotation of 360 reads back as 0.
  h.loadJson(R"({"objects": [
    {"name": "A", "tag": "Player", "position": [1, 2, 3], "scale": [2, 2], "rotation": 360,
     "components": [{"type": "Probe", "label": "hello", "other": "B/C"}]},
    {"name": "B", "active": false, "children": [{"name": "C"}]}
  ]})");
  GameObject* a = h.find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_EQ(a->worldPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(a->localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(a->localEuler().z, 0);
  auto* p = a->get<test::Probe>();
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->other.get(), h.path("B/C"));
}

TEST(SceneLoader, KeepsTheLayoutMarksApartFromTheTag) {
  test::Harness h;
  h.loadJson(R"({"objects": [
    {"name": "Puppy", "tag": "Soap", "layout": {"roles": ["watch", "cover"], "character": "puppy", "copies": true}},
    {"name": "Plain"}
  ]})");
  // The tag and the character differ on purpose, so a loader that mixed them up would fail here.
  // An object without a layout entry must report empty marks.
  const LayoutMarks& m = h.find("Puppy")->layout();
  EXPECT_TRUE(m.has(LayoutMarks::Watch));
  EXPECT_TRUE(m.has(LayoutMarks::Cover));
  EXPECT_FALSE(m.has(LayoutMarks::Hud));
  EXPECT_EQ(m.character, "puppy");
  EXPECT_TRUE(m.copies);
  EXPECT_EQ(h.find("Puppy")->tag(), "Soap");
  EXPECT_TRUE(h.find("Plain")->layout().empty());
}

TEST(SceneLoader, EnumerationSettingsTakeTheirNamedValues) {
  EXPECT_EQ(describeEnumValues(enumValues<test::Probe::Mode>()), "-1 (Back), 0 (Off), 1 (On), 5 (Blink)");
  test::Harness h;
  // Two components of the same type on one object are both kept, and getAll returns them in file
  // order: 5 becomes Blink at index 0, -1 becomes Back at index 1.
  h.loadJson(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mode": 5}, {"type": "Probe", "mode": -1}]}]})");
  auto probes = h.find("A")->getAll<test::Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->mode, test::Probe::Mode::Blink);
  EXPECT_EQ(probes[1]->mode, test::Probe::Mode::Back);
}

TEST(SceneLoader, ObjectsNestUpToTheDepthLimit) {
  test::Harness h;
  // Exactly at the limit, the counterpart of kTooDeep with its one extra level. Together they pin
  // the boundary, so an off-by-one in the loader breaks one of the two.
  h.loadJson(nestedScene(World::kMaxSceneDepth));
  GameObject* deepest = h.path(chainPath(World::kMaxSceneDepth));
  ASSERT_NE(deepest, nullptr);
  EXPECT_TRUE(deepest->children().empty());
  EXPECT_EQ(deepest->path(), chainPath(World::kMaxSceneDepth));
}

// A hostile file: far deeper than anything the runtime could walk. It is an error, never a crash.
class DeepFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = h.tempDir() + "/Deep.json";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before a test opens the file.
    std::ofstream(path) << nestedScene(20000);
  }
  test::Harness h;
  std::string path;
};

TEST_F(DeepFile, LoadingReportsTheDepthAndLeavesTheSceneAlone) {
  h.world.createObject("Before");
  auto errors = h.world.loadSceneFile(path);
  // Exactly one error: the loader stops at the limit and doesn't report the thousands of levels
  // below it. Here the message starts with the path given to loadSceneFile.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], path + ": " + chainPath(World::kMaxSceneDepth) +
                           ": children: objects nested deeper than 64 levels");
  EXPECT_EQ(h.world.objectCount(), 1u);
}

TEST_F(DeepFile, CheckSceneReportsIt) {
  // The checker takes only a path, so the harness serves here just for its temporary folder.
  auto errors = game::checkSceneFile(path);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(path + ": L/L/L/", 0), 0u) << errors[0];
}

TEST_F(DeepFile, ADeepTemplateSpawnsNothingAndSaysWhy) {
  std::filesystem::create_directories(h.tempDir() + "/templates");
  std::ofstream(h.tempDir() + "/templates/Deep.json") << R"({"template": )" + nested(20000) + "}";
  FileAssetStore store({h.tempDir()});
  std::string err;
  TemplatePtr t = store.templ("templates/Deep.json", err);
  // Fetching the template succeeds although it is too deep; the depth is refused only at spawn. A
  // caller therefore has to handle a null result from spawn even with a valid template, and the
  // reason is found in the log, not in err.
  ASSERT_TRUE(t) << err;
  size_t before = h.world.objectCount();
  EXPECT_EQ(h.world.spawn(t), nullptr);
  EXPECT_EQ(h.world.objectCount(), before);
  EXPECT_TRUE(h.logged("templates/Deep.json: " + chainPath(World::kMaxSceneDepth) +
                       ": children: objects nested deeper than 64 levels"));
}

TEST(Format, NumbersInLogLines) {
  // At most seven significant digits are kept, so a third ends after seven threes, and trailing
  // zeros are dropped. Negative zero loses its sign. Very large and very small values switch to an
  // exponent with a sign and at least two digits, as 1e7 does with "1E+07".
  EXPECT_EQ(formatNumber(100), "100");
  EXPECT_EQ(formatNumber(2.5), "2.5");
  EXPECT_EQ(formatNumber(1.0 / 3.0), "0.3333333");
  EXPECT_EQ(formatNumber(0.4), "0.4");
  EXPECT_EQ(formatNumber(-0.0), "0");
  EXPECT_EQ(formatNumber(99.5f), "99.5");
  EXPECT_EQ(formatNumber(1e7), "1E+07");
  EXPECT_EQ(formatNumber(-2.5e-9), "-2.5E-09");
}

}  // namespace
