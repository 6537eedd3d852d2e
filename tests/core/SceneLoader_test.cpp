#include <gtest/gtest.h>

#include "core/Probe.h"
#include "support/Harness.h"

using namespace eng;

namespace {

struct BadFile {
  const char* what;
  const char* text;
  const char* error;  // the whole first error line
};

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
};

class BadScene : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScene, NamesFileObjectAndFieldAndLoadsNothing) {
  test::Harness h;
  h.world.createObject("Before");
  auto errors = h.world.loadSceneJson(GetParam().text, "Bad.json", "Bad");
  ASSERT_FALSE(errors.empty()) << GetParam().what;
  EXPECT_EQ(errors[0].rfind(GetParam().error, 0), 0u) << errors[0];
  EXPECT_NE(h.find("Before"), nullptr);
  EXPECT_EQ(h.find("A"), nullptr);
  EXPECT_EQ(h.world.objectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Loader, BadScene, ::testing::ValuesIn(kBad));

TEST(SceneLoader, BindsSettingsReferencesAndTransforms) {
  test::Harness h;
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

TEST(Format, NumbersInLogLines) {
  EXPECT_EQ(formatNumber(100), "100");
  EXPECT_EQ(formatNumber(2.5), "2.5");
  EXPECT_EQ(formatNumber(1.0 / 3.0), "0.3333333");
  EXPECT_EQ(formatNumber(0.4), "0.4");
  EXPECT_EQ(formatNumber(-0.0), "0");
  EXPECT_EQ(formatNumber(99.5f), "99.5");
}

}  // namespace
