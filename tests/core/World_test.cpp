/*
 * Drives a world through a harness and checks when component handlers, timed calls, messages,
 * tweens, tasks, spawns and scene changes take effect. Probe components write lines such as
 * "a.update" to one shared journal, and a test clears it before the part it wants to compare, so
 * the expected list covers just what happened since. Tests act on the world directly, then call
 * step() to run frames, which is when starts, updates, due calls and pending removals happen.
 * DelayProbe records frame numbers instead, for the tests of where a delay ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Probe.h"
#include "support/Harness.h"

using namespace eng;
using test::journal;
using test::Probe;

// The strings are the names the tests use from outside C++: scene JSON sets "label" and "enabled"
// on a "Probe", while sendMessage and invoke look up "Hit", "TakeInt" and "TakeFloat". Renaming
// one here without changing the tests breaks those lookups.
ENG_COMPONENT(Probe) {
  b.field("label", &Probe::label)
      .field("mode", &Probe::mode)
      .field("hits", &Probe::hits)
      .field("other", &Probe::other)
      .field("cam", &Probe::cam)
      .field("destroySelfOnUpdate", &Probe::destroySelfOnUpdate)
      .method("Hit", &Probe::Hit)
      .method("TakeInt", &Probe::TakeInt)
      .method("TakeFloat", &Probe::TakeFloat)
      .method("TakeText", &Probe::TakeText);
}

namespace {

class WorldTest : public ::testing::Test {
 protected:
  // The journal outlives a single test, so without this clear the entries of an earlier test would
  // show up in the comparisons of the next one.
  void SetUp() override { journal().clear(); }
  test::Harness h;
  // The label is set only after add has returned, so a handler run inside add cannot see it yet.
  // Tests that compare the whole journal therefore clear it after building their objects.
  Probe* probe(GameObject* o, const std::string& label) {
    auto* p = o->add<Probe>();
    p->label = label;
    return p;
  }
};

TEST_F(WorldTest, LoadRunsCreateThenEnableAndStartsBeforeFirstUpdate) {
  h.loadJson(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"name": "B", "components": [{"type": "Probe", "label": "b", "enabled": false}]}]},
    {"name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]}
  ]})");
  // B is disabled but its object is active, so it is created and not enabled. C is inactive and
  // gets nothing at all, not even its create.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.create", "a.enable", "b.create"}));
  journal().clear();
  h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "a.update"}));

  // A component authored disabled gets its start on the first frame after it is enabled.
  journal().clear();
  h.path("A/B")->get<Probe>()->setEnabled(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"b.enable"}));
  journal().clear();
  h.step();
  // Starts run as a pass of their own before the updates: b.start comes ahead of a.update,
  // although a is updated before b.
  EXPECT_EQ(journal(), (std::vector<std::string>{"b.start", "a.update", "b.update"}));

  // An inactive object is created inside the call that first activates it.
  journal().clear();
  h.path("C")->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"c.create", "c.enable"}));
  h.path("C")->setActive(false);
  // Deactivating disables the component inside the call; no step is needed.
  EXPECT_EQ(journal().back(), "c.disable");
}

TEST_F(WorldTest, RemovalTakesEffectAtTheEndOfTheFrame) {
  GameObject* a = h.world.createObject("A");
  auto* pa = probe(a, "a");
  pa->destroySelfOnUpdate = true;
  GameObject* b = h.world.createObject("B");
  probe(b, "b");
  // This second component of A is added after B's, so the expected order shows that starts follow
  // the order of adding (a, b, a2) and are not grouped by object.
  a->add<Probe>()->label = "a2";
  Ref<GameObject> ref(a);
  // With a delay of 0 the call is due in the very next frame, the one in which A removes itself.
  // That makes the missing "a.Hit" in the expected list meaningful.
  pa->invoke("Hit", 0);
  journal().clear();
  h.step();
  // a removed itself in its update: its second component and the due timed call got nothing more.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "b.start", "a2.start", "a.update", "b.update",
                                                 "a.disable", "a.destroy", "a2.disable", "a2.destroy"}));
  // The Ref reads as empty once its object is gone, where the raw pointer a would dangle.
  EXPECT_FALSE(ref);
  EXPECT_EQ(h.find("A"), nullptr);
}

TEST_F(WorldTest, PendingRemovalIsStillFoundUntilTheFrameEnds) {
  GameObject* a = h.world.createObject("A");
  h.world.destroy(a);
  EXPECT_EQ(h.find("A"), a);
  h.step();
  EXPECT_EQ(h.find("A"), nullptr);
}

TEST_F(WorldTest, LookupsSeeActiveObjectsAndRenamesAtOnce) {
  GameObject* a = h.world.createObject("A");
  GameObject* child = h.world.createObject("Kid", a);
  child->setTag("Item");
  EXPECT_EQ(h.find("Kid"), child);
  EXPECT_EQ(h.world.findWithTag("Item"), child);
  EXPECT_EQ(child->tag(), "Item");
  a->setActive(false);
  // Kid itself was never switched off; its inactive parent is enough to hide it from lookups by
  // name and by tag.
  EXPECT_EQ(h.find("Kid"), nullptr);
  EXPECT_EQ(h.world.findWithTag("Item"), nullptr);
  EXPECT_EQ(h.world.findPath("A/Kid"), child);  // paths see inactive objects
  a->setActive(true);
  child->setName("Renamed");
  child->setTag("Other");
  EXPECT_EQ(h.find("Kid"), nullptr);
  EXPECT_EQ(h.find("Renamed"), child);
  EXPECT_EQ(h.world.findWithTag("Other"), child);
  GameObject* fresh = h.world.createObject("Plain");
  EXPECT_EQ(fresh->tag(), "Untagged");
}

TEST_F(WorldTest, MessagesReachInactiveTargetsAndReportMissingReceivers) {
  GameObject* a = h.world.createObject("A");
  auto* p = probe(a, "a");
  a->setActive(false);
  EXPECT_TRUE(a->sendMessage("TakeInt", 7));
  EXPECT_EQ(p->lastInt, 7);
  EXPECT_TRUE(a->sendMessage("TakeFloat", 2));  // an integer reaches a float method
  EXPECT_FLOAT_EQ(p->lastFloat, 2.0f);
  // The last argument says whether a receiver is required. The result is false either way, but
  // only true also logs the missing receiver, so the log must still be empty after this call.
  EXPECT_FALSE(a->sendMessage("Nope", {}, false));
  EXPECT_TRUE(h.log().empty());
  EXPECT_FALSE(a->sendMessage("Nope", {}, true));
  EXPECT_TRUE(h.logged("SendMessage Nope has no receiver!"));
}

// The runner's hold sees every message sent by name, with its receiver and argument; what it takes
// is not delivered (and counts as received), and sendPastHold delivers it later.
TEST_F(WorldTest, AHeldMessageWaitsUntilItIsSentPastTheHold) {
  GameObject* a = h.world.createObject("A");
  auto* p = probe(a, "a");
  std::vector<std::string> seen;
  // Returning true takes the message. This hold takes every Hit but TakeInt only when its argument
  // is 1, so TakeInt 2 goes straight through.
  h.world.setMessageHold([&](GameObject& receiver, const std::string& method, const Arg& arg) {
    seen.push_back(receiver.name() + " " + method + " " + describeArg(arg));
    // get_if gives null when the argument is not an int, as with Hit, which has none; hence the
    // test of n before it is read.
    const int* n = std::get_if<int>(&arg);
    return method == "Hit" || (method == "TakeInt" && n && *n == 1);
  });
  EXPECT_TRUE(a->sendMessage("Hit", {}, true));
  EXPECT_TRUE(a->sendMessage("TakeInt", 1));
  EXPECT_TRUE(a->sendMessage("TakeInt", 2));
  EXPECT_EQ(p->hits, 0);
  // Only the second TakeInt has arrived. When the held 1 is sent later, lastInt goes from 2 back
  // to 1, which proves the late delivery.
  EXPECT_EQ(p->lastInt, 2);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FALSE(h.logged("SendMessage Hit has no receiver!"));
  EXPECT_TRUE(h.world.sendPastHold(*a, "TakeInt", 1));
  EXPECT_TRUE(h.world.sendPastHold(*a, "Hit"));
  EXPECT_EQ(p->lastInt, 1);
  EXPECT_EQ(p->hits, 1);
  EXPECT_EQ(seen.size(), 3u);  // past the hold means past it
  EXPECT_TRUE(a->hasMethod("Hit"));
  EXPECT_FALSE(a->hasMethod("Nope"));
  // The hold captures seen by reference, and seen is destroyed before the fixture's world, so the
  // hold is taken off within the test.
  h.world.setMessageHold(nullptr);
  EXPECT_TRUE(a->sendMessage("Hit"));
  EXPECT_EQ(p->hits, 2);
}

TEST_F(WorldTest, TimedCallsRunOnGameTimeAndRepeatWithoutDrift) {
  GameObject* a = h.world.createObject("A");
  auto* p = probe(a, "a");
  p->invokeRepeating("Hit", 0.5f, 0.3f);
  h.step(1, 0.25f);
  EXPECT_EQ(p->hits, 0);
  h.step(1, 0.25f);  // t = 0.5
  EXPECT_EQ(p->hits, 1);
  h.step(1, 0.33f);  // 0.83: due at 0.8
  EXPECT_EQ(p->hits, 2);
  // A call rescheduled from the frame that ran it would be due at 0.83 + 0.3 = 1.13 and miss this
  // frame at 1.11.
  h.step(1, 0.28f);  // 1.11: due at 1.1 (not 0.83 + 0.3)
  EXPECT_EQ(p->hits, 3);
  h.world.setTimeScale(0);
  h.step(10, 0.3f);
  EXPECT_EQ(p->hits, 3);
  // Game time runs again before the next steps, so the unchanged count is due to cancelInvoke and
  // not to the stopped clock.
  h.world.setTimeScale(1);
  p->cancelInvoke();
  h.step(10, 0.3f);
  EXPECT_EQ(p->hits, 3);
}

TEST_F(WorldTest, TimedCallsDueTogetherRunInDueOrderThenSchedulingOrder) {
  GameObject* a = h.world.createObject("A");
  auto* p = probe(a, "a");
  p->invoke("TakeInt", 0.2f);  // no argument: reads 0
  p->invoke("Hit", 0.1f);
  p->invoke("Hit", 0.2f);
  journal().clear();
  // One long frame makes all three calls due together. The Hit due at 0.1 runs first although it
  // was scheduled second; the two due at 0.2 keep their scheduling order.
  h.step(1, 0.3f);
  std::vector<std::string> calls;
  for (auto& j : journal())
    if (j != "a.start" && j != "a.update") calls.push_back(j);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Hit", "a.TakeInt 0", "a.Hit"}));
}

// Starts a timed call and a tween of the same delay from whichever phase calls Begin, and notes
// the frame each one ends in.
class DelayProbe : public Component {
 public:
  float delay = 1;
  float interval = -1;  // >= 0: the call repeats
  bool beginOnUpdate = false;
  // 0 means "not ended yet". That is unambiguous because the first stepped frame is number 1.
  uint64_t callFrame = 0, tweenFrame = 0;
  std::vector<uint64_t> repeats;

  void Begin() {
    if (interval >= 0) invokeRepeating("Called", delay, interval);
    else invoke("Called", delay);
    TweenSpec s;
    s.localPosition = Vec3{1, 0, 0};
    s.duration = delay;
    s.onComplete = "Tweened";
    world().tween(this, &gameObject(), s);
  }
  void Called() {
    // Keeps the first call only, while repeats collects the frame of every call.
    if (!callFrame) callFrame = world().frameCount();
    repeats.push_back(world().frameCount());
  }
  void Tweened() { tweenFrame = world().frameCount(); }
  void onUpdate() override {
    // The frame check limits the start to frame 1; without it Begin would run again in each update
    // until the call or the tween had ended.
    if (beginOnUpdate && !callFrame && !tweenFrame && world().frameCount() == 1) Begin();
  }
};

}  // namespace

ENG_COMPONENT(DelayProbe) {
  b.method("Begin", &DelayProbe::Begin).method("Called", &DelayProbe::Called).method("Tweened", &DelayProbe::Tweened);
}

namespace {

enum class Phase { Load, Update, TimedCall, AnimationEvent };

struct DelayCase {
  float dt;
  float delay;
  float timeScale;
  Phase phase;
  // For a start at load this is the first frame n with n * dt * timeScale >= delay: at dt 0.02 and
  // scale 0.5 a frame adds 0.01, so a delay of 1 ends in frame 100.
  uint64_t endFrame;  // both the timed call and the tween
};

class DelayEnds : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayEnds, TimedCallsAndTweensEndInTheFirstFrameAtOrPastStartPlusDelay) {
  const DelayCase& c = GetParam();
  test::Harness h;
  // The clip's event at time 0 calls Begin, so the Animator is authored disabled and only the
  // AnimationEvent case enables it. Otherwise the other cases would be started a second time.
  h.loadJson(R"({"objects": [{"name": "T", "components": [{"type": "DelayProbe"},
    {"type": "Animator", "enabled": false, "clips": {"0": {"length": 5, "events": [{"time": 0, "method": "Begin"}]}}}]}]})");
  auto* p = h.find("T")->get<DelayProbe>();
  p->delay = c.delay;
  h.world.setTimeScale(c.timeScale);
  switch (c.phase) {
    case Phase::Load: p->Begin(); break;
    case Phase::Update: p->beginOnUpdate = true; break;
    case Phase::TimedCall: p->invoke("Begin", 0); break;
    case Phase::AnimationEvent: h.find("T")->get<Animator>()->setEnabled(true); break;
  }
  // The two extra frames let a late end be recorded and reported as a wrong frame number, and
  // still bound the loop if nothing ever ends.
  for (uint64_t f = 1; f <= c.endFrame + 2 && !(p->callFrame && p->tweenFrame); ++f) {
    h.step(1, c.dt);
    // Checks the frame just before the expected one, so an early end fails here. With endFrame 1
    // there is no such frame and the check is skipped.
    if (f + 1 == c.endFrame) {
      EXPECT_EQ(p->callFrame, 0u);
      EXPECT_EQ(p->tweenFrame, 0u);
    }
  }
  EXPECT_EQ(p->callFrame, c.endFrame);
  EXPECT_EQ(p->tweenFrame, c.endFrame);
  EXPECT_EQ(h.find("T")->localPosition().x, 1);
}

constexpr float k60 = 1.0f / 60.0f;

// A start in frame 1 (update, timed call, animation event: all after the physics phase) counts from
// that frame's game time, so it ends one frame after the same delay started at load.
INSTANTIATE_TEST_SUITE_P(
    Frames, DelayEnds,
    ::testing::Values(DelayCase{k60, 1, 1, Phase::Load, 60}, DelayCase{0.02f, 1, 1, Phase::Load, 50},
                      DelayCase{k60, 1, 1, Phase::Update, 61}, DelayCase{0.02f, 1, 1, Phase::Update, 51},
                      DelayCase{k60, 1, 1, Phase::TimedCall, 61}, DelayCase{0.02f, 1, 1, Phase::TimedCall, 51},
                      DelayCase{k60, 1, 1, Phase::AnimationEvent, 61},
                      DelayCase{0.02f, 1, 1, Phase::AnimationEvent, 51}, DelayCase{k60, 3, 1, Phase::Load, 180},
                      DelayCase{k60, 0.3f, 1, Phase::Load, 18}, DelayCase{0.02f, 1.1f, 1, Phase::Load, 55},
                      DelayCase{0.02f, 100.3f, 1, Phase::Load, 5015}, DelayCase{0.02f, 1, 0.5f, Phase::Load, 100},
                      DelayCase{k60, 0, 1, Phase::Update, 1}));

TEST_F(WorldTest, ARepeatingCallIsDueAtItsPreviousDueTimePlusItsInterval) {
  for (float dt : {k60, 0.02f}) {
    // A new world for each frame length, hiding the fixture's h, so that frame numbers count from
    // 1 again.
    test::Harness h;
    auto* p = h.world.createObject("R")->add<DelayProbe>();
    p->delay = 1;
    p->interval = 0.5f;
    p->Begin();
    // Both runs cover 2.5 seconds of game time: the first call at 1 and three repeats 0.5 apart,
    // which is 30 frames at 1/60 or 25 at 0.02.
    h.step(dt == k60 ? 150 : 125, dt);
    std::vector<uint64_t> want = dt == k60 ? std::vector<uint64_t>{60, 90, 120, 150}
                                           : std::vector<uint64_t>{50, 75, 100, 125};
    EXPECT_EQ(p->repeats, want) << "dt " << dt;
  }
  // A zero interval runs once a frame, and not while game time stands still.
  test::Harness h;
  auto* p = h.world.createObject("Z")->add<DelayProbe>();
  p->delay = 0;
  p->interval = 0;
  p->Begin();
  h.step(3, 0.02f);
  h.world.setTimeScale(0);
  h.step(2, 0.02f);
  EXPECT_EQ(p->repeats, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(WorldTest, FrameDeltaIsClamped) {
  h.step(1, 5.0f);
  // A frame of 5 seconds advances game time by a third of a second only.
  EXPECT_NEAR(h.world.time(), 1.0 / 3.0, 1e-6);
}

TEST_F(WorldTest, SceneLoadTakesEffectAfterTheStepAndKeepsSurvivors) {
  GameObject* keep = h.world.createObject("BG");
  keep->keepAcrossScenes();
  probe(keep, "bg");
  GameObject* old = h.world.createObject("Old");
  probe(old, "old");
  h.step();
  h.world.loadScene("Missing");
  h.world.loadScene("Second");  // the last request wins
  const std::string second = R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "new"}]}]})";
  // Scene files come from the asset store; write one into the temp folder.
  std::string dir = h.tempDir() + "/scenes";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir + "/Second.json") << second; }
  FileAssetStore store({h.tempDir()});
  h.world.setAssets(&store);
  // Loading was requested twice, but the old scene stays until the next step has run.
  EXPECT_EQ(h.find("Old"), old);
  journal().clear();
  h.step();
  EXPECT_EQ(h.find("Old"), nullptr);
  EXPECT_NE(h.find("BG"), nullptr);
  EXPECT_NE(h.find("New"), nullptr);
  EXPECT_EQ(h.world.sceneName(), "Second");
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "new.create"), 1);
  // The replaced request is dropped without being tried, so no complaint about its file is logged.
  EXPECT_FALSE(h.logged("scene \"Missing\": no scene file scenes/Missing.json"));
  // store is a local and is destroyed before the fixture's world, which must not be left pointing
  // at it.
  h.world.setAssets(&h.assets);  // back to the harness store
}

TEST_F(WorldTest, ABadSceneLeavesTheCurrentSceneInPlace) {
  h.world.createObject("Current");
  auto errors = h.tryLoadJson(R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  // The unknown component type rejects the whole scene: X is not created even without its
  // component, and Current is not cleared away.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(h.find("Current"), nullptr);
  EXPECT_EQ(h.find("X"), nullptr);
}

// The signals are taken by value, so the suspended task holds its own shares of them and does not
// depend on the caller's variables.
Task waitTwice(Probe* p, std::shared_ptr<TestSignal> a, std::shared_ptr<TestSignal> b) {
  p->note("task begins");
  co_await a;
  p->note("task after a");
  co_await b;
  p->note("task after b");
}

TEST_F(WorldTest, TasksResumeOnTheFrameLoopAndEndWithTheirComponent) {
  GameObject* o = h.world.createObject("T");
  auto* p = probe(o, "t");
  auto a = std::make_shared<TestSignal>(), b = std::make_shared<TestSignal>();
  journal().clear();
  p->startTask(waitTwice(p, a, b));
  // startTask runs the task up to its first wait before it returns; no frame is needed for that.
  EXPECT_EQ(journal().back(), "t.task begins");
  h.step(2);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "t.task after a"), 0);
  a->fire();
  h.step();
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "t.task after a"), 1);
  EXPECT_EQ(p->runningTasks(), 1u);
  h.world.destroy(o);
  h.step();
  // The task was waiting on b when its object was removed in the step before, so firing b now must
  // not resume it.
  b->fire();
  h.step(2);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "t.task after b"), 0);
}

TEST_F(WorldTest, SpawnedCopiesRunTheirHandlersAndStandWhereAsked) {
  std::string dir = h.tempDir() + "/templates";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir + "/Spark.json") << R"({"template": {"name": "Spark", "position": [1, 2, 0], "rotation": 30,
      "components": [{"type": "Probe", "label": "spark"}]}})"; }
  FileAssetStore store({h.tempDir()});
  std::string err;
  TemplatePtr t = store.templ("templates/Spark.json", err);
  ASSERT_TRUE(t) << err;
  journal().clear();
  GameObject* where = h.world.spawn(t);
  GameObject* at = h.world.spawn(t, Vec3{5, 5, 0});
  // Create and enable run inside spawn, with the label from the template already in place; start
  // waits for the next step.
  EXPECT_EQ(journal(), (std::vector<std::string>{"spark.create", "spark.enable", "spark.create", "spark.enable"}));
  EXPECT_EQ(where->worldPosition(), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(where->localEuler().z, 30);
  EXPECT_EQ(at->worldPosition(), (Vec3{5, 5, 0}));
  // Spawning at a given position replaces the template's rotation as well: 30 degrees without a
  // position, 0 with one.
  EXPECT_FLOAT_EQ(at->localEuler().z, 0);
  h.step();
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "spark.start"), 2);

  // A child made keeping its world position.
  GameObject* parent = h.world.createObject("Parent");
  parent->setLocalPosition({2, 0, 0});
  parent->setLocalScale({2, 2, 1});
  at->setParent(parent, true);
  EXPECT_NEAR(at->worldPosition().x, 5, 1e-5);
  // The parent stands at x = 2 with scale 2, so keeping world x = 5 needs a local x of (5 - 2) / 2
  // = 1.5.
  EXPECT_NEAR(at->localPosition().x, 1.5, 1e-5);
}

TEST_F(WorldTest, EulerAnglesReadBackNormalised) {
  GameObject* o = h.world.createObject("R");
  o->setLocalEuler({0, 0, 360});
  EXPECT_FLOAT_EQ(o->localEuler().z, 0);
  o->setLocalEuler({0, 0, -90});
  EXPECT_FLOAT_EQ(o->localEuler().z, 270);
  // The signs matter: half of 270 is 135 degrees, with sine 0.707 and cosine -0.707, while -90
  // would give the same rotation with both signs swapped.
  EXPECT_NEAR(o->localRotation().z, 0.7071068f, 1e-5);  // the quaternion of 270 degrees
  EXPECT_NEAR(o->localRotation().w, -0.7071068f, 1e-5);
}

}  // namespace
