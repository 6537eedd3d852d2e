// A resting mouse: what it is over changes only when the scene under it changes, and then its exit and
// enter come in the very frame of the change, whatever the change was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "input/InputProbe.h"
#include "support/Harness.h"

using namespace eng;
using test::InputProbe;

namespace {

// The mouse rests at (0.5, 0), over Front (on top) and Back. Far, Holder's child, stands at 2.5, so a
// turn, a mirror or a move of Holder brings it over the mouse.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Front", "position": [0.5, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 5}, {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "InputProbe"}]},
  {"name": "Back", "position": [0, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 1}, {"type": "CircleCollider2D", "radius": 1.5}, {"type": "InputProbe"}]},
  {"name": "Holder", "position": [1.5, 0], "children": [
    {"name": "Far", "position": [1, 0], "components": [
      {"type": "SpriteRenderer", "sortingOrder": 9}, {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "InputProbe"}]}]}
]})";

using Change = std::function<void(test::Harness&)>;

// One row of the table below. Each row runs in a test with its own harness and freshly loaded
// scene, so a change never has to be undone for the next row.
struct HoverCase {
  const char* name;
  Change change;
  std::vector<std::string> events;  // "object event" in the frame of the change, in order
  // Left null when the loaded scene is already the right start; the test then skips this extra
  // step.
  Change before = nullptr;          // a change played (and settled) first
};

// Gives null when nothing stands at the path. newEvents relies on that for "New" before it is
// created and for "Front" after its removal, while the changes below use the result unchecked and
// so need an existing object.
GameObject* obj(test::Harness& h, const char* path) { return h.path(path); }
// Sets the local position, which moves children along: Holder at -0.5 puts Far, 1 to its right, at
// 0.5. The lambda keeps only the path pointer, so pass a string literal or other text that
// outlives the table.
Change moveTo(const char* path, Vec3 p) {
  return [=](test::Harness& h) { obj(h, path)->setLocalPosition(p); };
}

// The events follow from the geometry. Turning or mirroring Holder at 1.5 puts Far at 1.5 - 1 =
// 0.5, on the mouse. Moving the camera by 2 puts the resting mouse over world x 2.5, where Far is.
// For the shrinking box, Front first goes to 0.6: its small box then spans 0.55 to 0.65 and misses
// 0.5, which it would still cover if centred there.
const HoverCase kCases[] = {
    {"the top collider moves away", moveTo("Front", {5, 0, 0}), {"Front exit", "Back enter"}},
    {"another collider moves in on top",
     [](test::Harness& h) { obj(h, "Holder/Far")->setWorldPosition({0.5f, 0, 0}); },
     {"Front exit", "Holder/Far enter"}},
    {"a parent carries its collider in", moveTo("Holder", {-0.5f, 0, 0}), {"Front exit", "Holder/Far enter"}},
    {"a parent's turn brings its collider round",
     [](test::Harness& h) { obj(h, "Holder")->setLocalEuler({0, 0, 180}); }, {"Front exit", "Holder/Far enter"}},
    {"a parent's mirror brings its collider over",
     [](test::Harness& h) { obj(h, "Holder")->setLocalScale({-1, 1, 1}); }, {"Front exit", "Holder/Far enter"}},
    {"the top collider is disabled",
     [](test::Harness& h) { obj(h, "Front")->get<BoxCollider2D>()->setEnabled(false); },
     {"Front exit", "Back enter"}},
    {"the top object is deactivated", [](test::Harness& h) { obj(h, "Front")->setActive(false); },
     {"Front exit", "Back enter"}},
    {"the top object is removed", [](test::Harness& h) { h.world.destroy(obj(h, "Front")); }, {"Back enter"}},
    {"the top collider is removed",
     [](test::Harness& h) { obj(h, "Front")->removeComponent(obj(h, "Front")->get<BoxCollider2D>()); },
     {"Front exit", "Back enter"}},
    {"the top collider's offset takes it away",
     [](test::Harness& h) { obj(h, "Front")->get<BoxCollider2D>()->offset = Vec2{3, 0}; },
     {"Front exit", "Back enter"}},
    {"the top collider's box shrinks off the mouse",
     [](test::Harness& h) { obj(h, "Front")->get<BoxCollider2D>()->size = Vec2{0.1f, 0.1f}; },
     {"Front exit", "Back enter"}, moveTo("Front", {0.6f, 0, 0})},
    {"the back collider's circle shrinks off the mouse",
     [](test::Harness& h) { obj(h, "Back")->get<CircleCollider2D>()->radius = 0.1f; }, {"Back exit"},
     [](test::Harness& h) { obj(h, "Front")->setActive(false); }},
    {"the top object's sorting order drops",
     [](test::Harness& h) { obj(h, "Front")->get<SpriteRenderer>()->sortingOrder = 0; },
     {"Front exit", "Back enter"}},
    {"the back object's sorting order rises",
     [](test::Harness& h) { obj(h, "Back")->get<SpriteRenderer>()->sortingOrder += 10; },
     {"Front exit", "Back enter"}},
    {"the camera moves", moveTo("Main Camera", {2, 0, -10}), {"Front exit", "Holder/Far enter"}},
    {"the top collider is enabled again",
     [](test::Harness& h) { obj(h, "Front")->get<BoxCollider2D>()->setEnabled(true); },
     {"Back exit", "Front enter"},
     [](test::Harness& h) { obj(h, "Front")->get<BoxCollider2D>()->setEnabled(false); }},
    {"the top object is activated again", [](test::Harness& h) { obj(h, "Front")->setActive(true); },
     {"Back exit", "Front enter"}, [](test::Harness& h) { obj(h, "Front")->setActive(false); }},
    {"a new collider is added on top",
     [](test::Harness& h) {
       // Made at the root, so its path is the plain "New" that newEvents looks up.
       GameObject* o = h.world.createObject("New");
       o->setLocalPosition({0.5f, 0, 0});
       // 7 beats Front's 5; Far's 9 does not matter, as Far is not under the mouse.
       o->add<SpriteRenderer>()->sortingOrder = 7;
       o->add<InputProbe>();
       o->add<BoxCollider2D>();
     },
     {"Front exit", "New enter"}},
};

/// Every probe's events so far, as "object event".
std::map<std::string, size_t> seen;
// Returns what the probes recorded since the last call and moves the marks in `seen` forward, so a
// call can also serve to discard events. The result is grouped by object in the order of the path
// list, not by time. A removed object is no longer read, which is why removing Front expects only
// "Back enter".
std::vector<std::string> newEvents(test::Harness& h) {
  std::vector<std::string> out;
  for (const char* path : {"Front", "Back", "Holder/Far", "New"}) {
    GameObject* o = obj(h, path);
    InputProbe* p = o ? o->get<InputProbe>() : nullptr;
    if (!p) continue;
    // A path not met before starts at 0, because the map creates its entry on first use.
    for (size_t i = seen[path]; i < p->events.size(); ++i) out.push_back(std::string(path) + " " + p->events[i]);
    seen[path] = p->events.size();
  }
  return out;
}

class PointerHover : public ::testing::TestWithParam<HoverCase> {};

TEST_P(PointerHover, EnterAndExitComeInTheFrameOfTheChange) {
  const HoverCase& c = GetParam();
  test::Harness h;
  h.loadJson(kScene);
  // The marks outlive a single case, while each case has new probes with empty lists; old marks
  // would skip their first events.
  seen.clear();
  h.moveTo({0.5f, 0});
  h.step();
  // Both Front and Back lie under the mouse; Front alone enters because its sorting order 5 is
  // above Back's 1.
  ASSERT_EQ(newEvents(h), (std::vector<std::string>{"Front enter"}));
  if (c.before) {
    c.before(h);
    h.step();
    // Drops the events of the preparation, so that they are not counted as the change's own.
    newEvents(h);
  }
  h.step(3);  // resting
  ASSERT_TRUE(newEvents(h).empty());

  c.change(h);
  // Exactly one step: an exit or enter that came a frame late would be missing here and fail the
  // comparison.
  h.step();
  std::vector<std::string> got = newEvents(h);
  // Exit and enter reach different objects: only their order within one object is kept.
  std::sort(got.begin(), got.end());
  // A copy, since the case is const. Sorting both sides turns "Front exit", "Back enter" into
  // "Back enter", "Front exit"; a missing, extra or repeated event still fails.
  std::vector<std::string> want = c.events;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want) << c.name;
  h.step(3);  // resting again, and the scene holds still
  EXPECT_TRUE(newEvents(h).empty()) << c.name;
}

// Test names may hold only letters, digits and underscores, so "the camera moves" becomes
// "the_camera_moves". Names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Changes, PointerHover, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  // The cast matters because isalnum is undefined for negative char values.
  for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

}  // namespace
