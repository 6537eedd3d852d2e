// Every scene played frame by frame through the real frame loop (a level by its own script), read by
// the layout check; and a scene made to break each rule, so that each rule is seen to fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "layout/LayoutCheck.h"
#include "main/Script.h"
#include "platform/sdl/PointerQueue.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

/// Keeps the scale its object had when it went (a button whose tap loads another scene goes at the
/// end of the frame its action ran in, after the frame's tweens).
class ScaleAtRemoval : public eng::Component {
 public:
  static eng::Vec3& last() {
    static eng::Vec3 s;
    return s;
  }
  void onDestroy() override { last() = gameObject().localScale(); }
};
ENG_COMPONENT(ScaleAtRemoval) {}

/// What the check found over a run: each fault once, with the frames it held in.
class Findings {
 public:
  void add(const std::string& scene, uint64_t frame, const std::vector<layout::Fault>& faults) {
    for (auto& f : faults) {
      auto [it, fresh] = seen_.try_emplace(scene + " | " + f.rule + " | " + f.objects);
      Entry& e = it->second;
      if (fresh) e = {scene, f.rule, f.text, frame, frame, 0};
      e.last = frame;
      ++e.frames;
    }
  }
  /// A fault of the rule (any rule when empty) whose text holds `object`.
  bool has(const std::string& rule, const std::string& object = "") const {
    for (auto& [key, e] : seen_)
      if ((rule.empty() || e.rule == rule) && e.text.find(object) != std::string::npos) return true;
    return false;
  }
  bool empty() const { return seen_.empty(); }
  std::string text() const {
    std::ostringstream s;
    for (auto& [key, e] : seen_)
      s << "\n  " << e.scene << ", frame " << e.first << (e.frames > 1 ? " to " + std::to_string(e.last) : "") << " ("
        << e.frames << (e.frames > 1 ? " frames" : " frame") << "): " << e.rule << ": " << e.text;
    return s.str();
  }

 private:
  struct Entry {
    std::string scene, rule, text;
    uint64_t first = 0, last = 0;
    int frames = 0;
  };
  std::map<std::string, Entry> seen_;
};

std::string scriptFor(const std::string& scene) {
  std::string p = std::string(GAME_TEST_DIR) + "/scripts/" + scene + ".script";
  return fs::exists(p) ? p : "";
}

/// A scene by name (assets/scenes/NAME.json) or a scene file.
void load(test::Harness& h, const std::string& scene) {
  if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") {
    for (auto& e : h.world.loadSceneFile(scene)) ADD_FAILURE() << e;
  } else {
    h.load(scene);
  }
}

/// Plays the scene with its script, frame by frame, until `tail` seconds after the script's last
/// event (or for `tail` seconds without one).
Findings play(const std::string& scene, const std::string& script, float tail = 3.0f) {
  test::Harness h;
  load(h, scene);
  std::unique_ptr<game::ScriptPlayer> player;
  if (!script.empty()) {
    std::vector<std::string> errors;
    player = std::make_unique<game::ScriptPlayer>(game::Script::load(script, errors));
    for (auto& e : errors) ADD_FAILURE() << e;
  }
  eng::sdl::PointerQueue queue;
  layout::LayoutCheck check(h.world);
  Findings found;
  std::string shownScene;
  int after = 0;
  for (int frame = 1; frame <= 60 * 240 && after < static_cast<int>(tail * 60); ++frame) {
    if (h.world.sceneName() != shownScene) {
      shownScene = h.world.sceneName();
      found.add(shownScene, h.world.frameCount(), layout::LayoutCheck::authoredScales(h.world));
    }
    if (player) player->beforeFrame(h.world, queue);
    queue.fill(h.world.input());
    h.step();
    found.add(h.world.sceneName(), h.world.frameCount(), check.frame());
    if (!player || player->finished()) ++after;
  }
  return found;
}

// ---- every scene, every level by its script ----

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, ShowsAChildWhatItMustSeeFromTheFirstFrameToTheLast) {
  Findings found = play(GetParam(), scriptFor(GetParam()), scriptFor(GetParam()).empty() ? 6.0f : 3.0f);
  EXPECT_TRUE(found.empty()) << found.text();
}

INSTANTIATE_TEST_SUITE_P(Layout, EveryScene, ::testing::ValuesIn(test::sceneNames()),
                         [](const auto& info) { return info.param; });

// The modal layers a scene's script does not open (the quit dialog, the menu's popups): each shown as its
// scene shows it, for a second, with the scene's taps looked at under it.
class EveryModal : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryModal, TakesEveryTapUnderIt) {
  std::vector<std::string> modals;
  {
    test::Harness h;
    h.load(GetParam());
    h.world.forEachObject([&](eng::GameObject& o) {
      if (o.layout().has(eng::LayoutMarks::Modal)) modals.push_back(o.path());
    });
  }
  Findings found;
  for (auto& path : modals) {
    test::Harness h;
    h.load(GetParam());
    h.run(0.5f);
    for (auto* o = h.path(path); o; o = o->parent()) o->setActive(true);
    layout::LayoutCheck check(h.world);
    for (int f = 0; f < 60; ++f) {
      h.step();
      auto faults = check.frame();
      faults.erase(std::remove_if(faults.begin(), faults.end(), [](auto& x) { return x.rule != "tap under modal"; }),
                   faults.end());
      found.add(GetParam() + " with " + path + " shown", h.world.frameCount(), faults);
    }
  }
  EXPECT_TRUE(found.empty()) << found.text();
}

INSTANTIATE_TEST_SUITE_P(Layout, EveryModal, ::testing::ValuesIn(test::sceneNames()),
                         [](const auto& info) { return info.param; });

// One HUD: the home button of every level and of the greeting stands in the same place at the top left,
// the same picture at the same size, at least 12 % of the view's height.
TEST(Layout, EveryLevelAndTheGreetingShareOneHomeButton) {
  struct Seen {
    eng::Vec3 at;
    std::string art;
    float height;
  };
  std::map<std::string, Seen> seen;
  for (const char* scene : {"Intro", "Play0", "Play1", "Play2", "Play3", "Play4", "Play5", "Play6", "Play7", "Play8"}) {
    test::Harness h;
    h.load(scene);
    eng::GameObject* home = h.path("HomeButton");
    ASSERT_NE(home, nullptr) << scene;
    EXPECT_TRUE(home->layout().has(eng::LayoutMarks::Hud)) << scene;
    auto* sr = home->get<eng::SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite) << scene;
    eng::Vec2 s = home->worldScale();
    // Its drawn button: the rows of its picture that hold opaque pixels.
    const eng::Sprite& sp = *sr->sprite;
    int top = -1, bottom = -1;
    for (int y = 0; y < sp.rect.h; ++y)
      for (int x = 0; x < sp.rect.w; ++x)
        if (sp.texture->pixel(sp.rect.x + x, sp.rect.y + y).a >= layout::LayoutCheck::kOpaque) {
          if (bottom < 0) bottom = y;
          top = y;
          break;
        }
    seen[scene] = {home->worldPosition(), sp.name, (top - bottom + 1) / sp.pixelsPerUnit * s.y};
  }
  const Seen& first = seen.begin()->second;
  for (auto& [scene, s] : seen) {
    EXPECT_EQ(s.at, first.at) << scene;
    EXPECT_EQ(s.art, first.art) << scene;
    EXPECT_FLOAT_EQ(s.height, first.height) << scene;
    EXPECT_GE(s.height, 0.12f * 6) << scene << ": smaller than 12 % of the view's height";
    EXPECT_LT(s.at.x, -3.5f) << scene;
    EXPECT_GT(s.at.y, 1.5f) << scene;
  }
}

TEST(Layout, TemplatesAuthorTheirButtonsAtScaleOne) {
  for (auto& f : fs::directory_iterator(std::string(GAME_TEST_DIR) + "/../assets/templates")) {
    test::Harness h;
    std::string error;
    auto t = h.assets.templ("templates/" + f.path().filename().string(), error);
    ASSERT_TRUE(t) << error;
    h.world.spawn(t);
    for (auto& fault : layout::LayoutCheck::authoredScales(h.world)) ADD_FAILURE() << f.path() << ": " << fault.text;
  }
}

// ---- buttons back at their scale after a hover, a tap and a slide-off ----

/// A press at `at`, moves and releases, given to the world as the device's events are, one frame each.
struct Gesture {
  const char* name;
  bool touch;
  std::vector<char> steps;  // 'o' over the button, 'p' press there, 'm' move half way, 'a' away, 'r' release
};
const Gesture kGestures[] = {
    {"a hover", false, {'o', 'a', '-', '-'}},
    {"a tap", false, {'o', 'p', 'r', 'a'}},
    {"a finger's tap", true, {'p', 'r', '-', '-'}},
    {"a slide-off", true, {'p', 'm', 'a', 'r'}},
};
// The scene runs a second before the gesture (pop-ins end), and a second after it.
constexpr int kLeadFrames = 60, kSettleFrames = 60;

/// Makes the button reachable as it is when its scene shows it (its parents shown, its collider on)
/// and finds a point where a press reaches it, and one away from it.
bool reach(test::Harness& h, const std::string& path, eng::Vec2& at, eng::Vec2& away) {
  eng::GameObject* o = h.path(path);
  std::vector<eng::GameObject*> chain;
  for (auto* p = o; p; p = p->parent()) chain.insert(chain.begin(), p);
  for (auto* p : chain)
    if (!p->activeSelf()) p->setActive(true);
  for (auto* c : o->getAll<eng::Collider2D>()) c->setEnabled(true);
  eng::Vec3 c = o->worldPosition();
  bool found = false, clear = false;
  for (float r : {0.0f, 0.15f, 0.3f})
    for (eng::Vec2 d : {eng::Vec2{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      if (!found && h.world.frontmostAt({c.x + d.x * r, c.y + d.y * r}) == o) {
        at = {c.x + d.x * r, c.y + d.y * r};
        found = true;
      }
  for (float y = -2.75f; y <= 2.75f && !clear; y += 0.5f)
    for (float x = -4.75f; x <= 4.75f && !clear; x += 0.5f)
      if (!h.world.frontmostAt({x, y}) && !h.world.buttonAt({x, y}, nullptr)) {
        away = {x, y};
        clear = true;
      }
  return found && clear;
}

/// The button's local scale after each frame of a run (empty once it is gone: then the scale it went at).
struct Run {
  std::vector<eng::Vec3> scales;
  bool gone = false;
  bool animatorStopped = false;
};

Run runGesture(const std::string& scene, const std::string& path, const Gesture* g) {
  test::Harness h;
  load(h, scene);
  Run run;
  eng::Vec2 at, away;
  if (!reach(h, path, at, away)) return run;
  eng::Ref<eng::GameObject> button(h.path(path));
  button->add<ScaleAtRemoval>();
  auto* anim = button->get<eng::Animator>();
  bool animating = anim && anim->enabled();
  eng::sdl::PointerQueue queue;
  auto screen = [&](eng::Vec2 p) { return h.world.worldToScreen({p.x, p.y, 0}); };
  eng::Vec2 half{(at.x + away.x) / 2, (at.y + away.y) / 2};
  queue.move(screen(away), g && g->touch);
  for (int f = -kLeadFrames; f < 4 + kSettleFrames && !run.gone; ++f) {
    if (g && f >= 0 && f < 4) {
      bool t = g->touch;
      switch (g->steps[f]) {
        case 'o':
          queue.move(screen(at), t);
          break;
        case 'p':
          queue.press(screen(at), t);
          break;
        case 'm':
          queue.move(screen(half), t);
          break;
        case 'a':
          queue.move(screen(away), t);
          break;
        case 'r':
          queue.release(screen(f > 0 && g->steps[f - 1] == 'a' ? away : at), t);
          break;
        default:
          break;
      }
    }
    queue.fill(h.world.input());
    ScaleAtRemoval::last() = {-1, -1, -1};
    h.step();
    if (f < 0) continue;
    if (animating && button && !button->get<eng::Animator>()->enabled()) run.animatorStopped = true;
    if (!button) {
      run.gone = true;
      run.scales.push_back(ScaleAtRemoval::last());
    } else {
      run.scales.push_back(button->localScale());
    }
  }
  return run;
}

bool same(eng::Vec3 a, eng::Vec3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

std::string scaleText(eng::Vec3 s) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.3g, %.3g)", s.x, s.y);
  return buf;
}

/// Every gesture on every button of the scene under the absolute-scale rules: it ends at the scale it
/// rests at (that of an untouched run), or at its authored scale when the press stopped its animation.
std::vector<layout::Fault> scalesAfterGestures(const std::string& scene) {
  std::vector<std::string> buttons;
  std::map<std::string, eng::Vec3> authored;
  {
    test::Harness h;
    load(h, scene);
    h.world.forEachObject([&](eng::GameObject& o) {
      if (!layout::LayoutCheck::absoluteScaleKinds(o).empty()) {
        buttons.push_back(o.path());
        authored[o.path()] = o.localScale();
      }
    });
  }
  std::vector<layout::Fault> out;
  for (auto& path : buttons) {
    Run rest = runGesture(scene, path, nullptr);
    if (rest.scales.empty()) continue;  // no point reaches it as its scene shows it
    for (const Gesture& g : kGestures) {
      Run r = runGesture(scene, path, &g);
      if (r.scales.empty()) continue;
      size_t i = r.scales.size() - 1;
      eng::Vec3 want = rest.scales[std::min(i, rest.scales.size() - 1)];
      eng::Vec3 got = r.scales[i];
      if (same(got, want) || (r.animatorStopped && same(got, authored[path]))) continue;
      out.push_back({"scale after " + std::string(g.name), path,
                     "\"" + path + "\" ends at scale " + scaleText(got) + " after " + g.name +
                         (r.gone ? " (when it went)" : "") + "; it rests at " + scaleText(want)});
    }
  }
  return out;
}

class EveryButton : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryButton, EndsAtItsOwnScaleAfterAHoverATapAndASlideOff) {
  Findings found;
  found.add(GetParam(), 0, scalesAfterGestures(GetParam()));
  EXPECT_TRUE(found.empty()) << found.text();
}

INSTANTIATE_TEST_SUITE_P(Layout, EveryButton, ::testing::ValuesIn(test::sceneNames()),
                         [](const auto& info) { return info.param; });

// ---- each rule fails on a scene made to break it ----

struct Broken {
  const char* file;  // under tests/layout/broken/
  const char* rule;  // empty: any rule
  const char* text;  // what the fault says
  bool found;        // false: a look-alike the rule must leave alone
};

const Broken kBroken[] = {
    {"off_screen.json", "off screen", "\"Puppy\" reaches", true},
    {"off_screen.json", "", "\"Sponge\"", false},
    {"hidden.json", "hidden", "\"Brush\" is", true},
    {"hidden.json", "hidden", "hidden under the HUD button \"HomeButton\"", true},
    {"hidden.json", "hidden", "\"Sponge\" is", true},
    {"hidden.json", "", "\"Shampoo\"", false},
    {"hidden.json", "", "\"Ball\"", false},
    {"authored_scale.json", "authored scale", "\"Shrunk\" carries ButtonControl but is authored at scale (0.7, 0.7, 1)",
     true},
    {"authored_scale.json", "", "\"Popped\"", false},
    {"tap_under_modal.json", "tap under modal", "\"HomeButton\" takes a tap at", true},
    {"tap_under_modal.json", "", "\"Success/NextButton\"", false},
    {"two_copies.json", "two copies", "2 copies of the puppy on screen at once: \"Puppy\" and \"Group2/PuppyHappy\"",
     true},
};

class BrokenScene : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenScene, BreaksItsRule) {
  std::string file = std::string(GAME_TEST_DIR) + "/layout/broken/" + GetParam().file;
  Findings found = play(file, "", 2.0f);
  EXPECT_EQ(found.has(GetParam().rule, GetParam().text), GetParam().found) << "found:" << found.text();
}

INSTANTIATE_TEST_SUITE_P(Layout, BrokenScene, ::testing::ValuesIn(kBroken));

TEST(Layout, AButtonNotAtItsRestingScaleAfterAGestureIsFound) {
  auto faults = scalesAfterGestures(std::string(GAME_TEST_DIR) + "/layout/broken/authored_scale.json");
  Findings found;
  found.add("authored_scale", 0, faults);
  // Authored at 0.7: every gesture that ends in an exit leaves it at 1.
  EXPECT_TRUE(found.has("scale after a hover", "\"Shrunk\"")) << found.text();
  EXPECT_TRUE(found.has("scale after a slide-off", "\"Shrunk\"")) << found.text();
  // Authored at 1 but resting at 0.6 after its pop-in: a hover leaves it at 1.
  EXPECT_TRUE(found.has("scale after a hover", "\"Popped\"")) << found.text();
  EXPECT_FALSE(found.has("", "\"Steady\"")) << found.text();
}

}  // namespace
