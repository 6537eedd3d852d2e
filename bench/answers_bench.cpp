// The robot's figure for the answers to touches: does every press get an answer a child can see or
// hear within six frames? Every level is played headless by the game's own runner, up to each of its
// stages by its script (tests/scripts/<level>.script, cut at each numbered step and after its end, on
// the success display), and from there a robot child taps, drags and rubs at random (half anywhere on
// the view, half on the scene's pictures, never on the home and sound buttons or the end buttons).
//
// Answers/<level>: presses, and the share of them followed within six frames (the press's own frame
// and the five after it) by a sound starting or a drawn picture appearing, going, moving, growing,
// turning or changing its colour or picture:
//   answered_pct  any such change (a bobbing hint counts too, as it does on screen)
//   fresh_pct     only a change of a picture that had stood still for the six frames before the press
// ANSWERS_DETAIL=1 lists the presses without a fresh answer on standard error.
//
//   build/bench/answers_bench                  every level, 20 s of robot per stage
//   ANSWERS_SECONDS=40 build/bench/answers_bench --benchmark_filter=Play4
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "main/Runner.h"
#include "platform/core/Log.h"
#include "play/hints/TouchAnswers.h"

namespace {

namespace fs = std::filesystem;
using eng::Vec2;

constexpr int kWindow = 6;  // frames: the press's and the five after it
constexpr double kFps = 60;

double envNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atof(v) : fallback;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- the scene as authored: where its pictures and its leaving buttons are ----

struct Places {
  std::vector<Vec2> pictures;  // drawn things, background left out
  std::vector<Vec2> keepOff;   // buttons that leave the level or turn the sound off
};

void collect(const nlohmann::json& objects, Vec2 at, Places& out) {
  for (const auto& o : objects) {
    Vec2 p = at;
    if (o.contains("position")) p = p + Vec2{o["position"][0].get<float>(), o["position"][1].get<float>()};
    // The quit dialog is shut while the robot plays; the success display's buttons leave the level.
    if (o.value("name", "") == "DialogQuit") continue;
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      const std::string type = c.value("type", "");
      if (type == "ButtonControl" || type == "SoundSetting" || type == "OpenLevel") out.keepOff.push_back(p);
      if (type == "SpriteRenderer" && c.value("sortingOrder", 0) > 0 && c.contains("sprite") && !c["sprite"].is_null())
        out.pictures.push_back(p);
    }
    if (o.contains("children")) collect(o["children"], p, out);
  }
}

// ---- the level's script, cut at each stage ----

struct Line {
  double time;
  std::string text;
};

/// The script's timed lines, and the times its stages begin: each comment line below its first one
/// ("# 2. rub the mud off", "# round 2: ...") names the stage its next line starts.
void readScript(const std::string& text, std::vector<Line>& lines, std::vector<double>& stages) {
  std::istringstream in(text);
  std::string line;
  bool stageNext = false, header = true;
  while (std::getline(in, line)) {
    if (line.rfind("#", 0) == 0) {
      stageNext = !header;
      header = false;
      continue;
    }
    if (line.rfind("at ", 0) != 0) continue;
    const double t = std::atof(line.c_str() + 3);
    lines.push_back({t, line});
    if (stageNext) stages.push_back(t);
    stageNext = false;
  }
}

/// A robot child from `start` for `seconds`: taps, drags and rubs, with short pauses between.
std::string robot(double start, double seconds, const Places& places, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  auto allowed = [&](Vec2 p) {
    for (Vec2 k : places.keepOff)
      if (std::hypot(p.x - k.x, p.y - k.y) < 0.85f) return false;
    return p.x > -4.9f && p.x < 4.9f && p.y > -2.9f && p.y < 2.9f;
  };
  auto somewhere = [&] {
    for (;;) {
      Vec2 p;
      if (u(rng) < 0.5 && !places.pictures.empty()) {
        Vec2 c = places.pictures[static_cast<size_t>(u(rng) * places.pictures.size()) % places.pictures.size()];
        p = c + Vec2{static_cast<float>(u(rng) - 0.5) * 0.8f, static_cast<float>(u(rng) - 0.5) * 0.8f};
      } else {
        p = {static_cast<float>(u(rng) * 9.6 - 4.8), static_cast<float>(u(rng) * 5.6 - 2.8)};
      }
      if (allowed(p)) return p;
    }
  };
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(4);
  auto at = [&](double t, const std::string& what, Vec2 p, bool point = true) {
    s << "at " << t << " " << what;
    if (point) s << " " << p.x << " " << p.y;
    s << "\n";
  };
  double t = start;
  while (t < start + seconds) {
    const Vec2 p = somewhere();
    const double kind = u(rng);
    at(t, "press", p);
    if (kind < 0.6) {  // a tap, held a few frames
      t += (2 + std::floor(u(rng) * 7)) / kFps;
    } else if (kind < 0.85) {  // a drag to somewhere else
      const Vec2 q = somewhere();
      const int n = static_cast<int>(18 + u(rng) * 30);
      for (int i = 1; i <= n; ++i) {
        const float k = static_cast<float>(i) / n;
        at(t + i / kFps, "move", p + (q - p) * k);
      }
      t += (n + 1) / kFps;
    } else {  // a rub back and forth
      const int n = static_cast<int>(50 + u(rng) * 40);
      for (int i = 1; i <= n; ++i)
        at(t + i / kFps, "move", p + Vec2{0.5f * std::sin(i * 0.35f), 0.15f * std::sin(i * 0.11f)});
      t += (n + 1) / kFps;
    }
    at(t, "release", {}, false);
    t += 0.25 + u(rng) * 0.75;
  }
  return s.str();
}

// ---- what is drawn, frame by frame ----

struct Drawn {
  float v[10];
  const void* picture;
  bool operator==(const Drawn& o) const {
    for (int i = 0; i < 10; ++i)
      if (v[i] != o.v[i]) return false;
    return picture == o.picture;
  }
};

using Snapshot = std::map<uint64_t, Drawn>;

Snapshot snapshot(eng::World& w) {
  Snapshot s;
  for (eng::Renderer* r : w.drawOrder()) {
    const eng::GameObject& o = r->gameObject();
    const eng::Vec3 p = o.worldPosition();
    const Vec2 sc = o.worldScale();
    Drawn d{{p.x, p.y, sc.x, sc.y, o.worldRotationZ(), 0, 0, 0, 0, 0}, nullptr};
    if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(r)) {
      if (!sr->sprite) continue;
      d.v[5] = sr->color.r, d.v[6] = sr->color.g, d.v[7] = sr->color.b, d.v[8] = sr->color.a;
      d.picture = sr->sprite.get();
      // A picture painted or rubbed changes its pixels, not its sprite.
      d.v[9] = sr->sprite->texture ? static_cast<float>(sr->sprite->texture->version()) : 0;
    } else if (auto* pb = dynamic_cast<eng::ParticleBurst*>(r)) {
      d.v[5] = pb->age();
    }
    s[r->creationSeq()] = d;
  }
  return s;
}

struct Press {
  uint64_t frame;
  Vec2 at;
  std::string answer;  // what the answer layer made of it
  bool any = false, fresh = false;
};

std::string answerOf(eng::World& w, Vec2 p) {
  eng::GameObject* layer = w.find("Answers");
  auto* answers = layer ? layer->get<TouchAnswers>() : nullptr;
  if (!answers) return "no answer layer";
  eng::GameObject* wrapper = nullptr;
  switch (answers->answerFor(p, &wrapper)) {
    case TouchAnswers::Answer::None: {
      eng::GameObject* hit = w.frontmostAt(p);
      return "the game's own: " + (hit ? hit->path() : std::string("a control layer's button"));
    }
    case TouchAnswers::Answer::Giggle:
      return "giggle";
    case TouchAnswers::Answer::NotYet:
      return "not yet";
    case TouchAnswers::Answer::Sparkle:
      return "sparkle";
    case TouchAnswers::Answer::Hold:
      return "held button";
  }
  return "";
}

/// Watches one run: presses, changes of what is drawn, sounds.
class Watch {
 public:
  explicit Watch(double fromTime) : from_(fromTime) {}

  void frame(eng::World& w) {
    if (w.sceneName() != scene_ && !scene_.empty()) left_ = true;
    if (scene_.empty()) scene_ = w.sceneName();
    if (left_) return;
    const uint64_t f = w.frameCount();
    const bool down = w.input().down;
    if (down && !wasDown_ && w.unscaledTime() >= from_)
      presses_.push_back({f, w.pointerWorld().xy(), answerOf(w, w.pointerWorld().xy())});
    wasDown_ = down;

    Snapshot now = snapshot(w);
    std::vector<int64_t> changedAfterRest;  // previous change frame of each change this frame
    bool anyChange = false;
    auto change = [&](uint64_t key) {
      anyChange = true;
      auto it = lastChange_.find(key);
      changedAfterRest.push_back(it == lastChange_.end() ? -1000000 : static_cast<int64_t>(it->second));
      lastChange_[key] = f;
    };
    for (auto& [key, d] : now) {
      auto it = last_.find(key);
      if (it == last_.end() || !(it->second == d)) change(key);
    }
    for (auto& [key, d] : last_)
      if (!now.count(key)) change(key);
    last_ = std::move(now);
    const size_t plays = w.recordingAudio().plays().size();
    const bool sound = plays > plays_;
    plays_ = plays;

    for (Press& p : presses_) {
      if (f < p.frame || f >= p.frame + kWindow) continue;
      if (sound || anyChange) p.any = true;
      if (sound) p.fresh = true;
      for (int64_t prev : changedAfterRest)
        if (prev < static_cast<int64_t>(p.frame) - kWindow) p.fresh = true;
    }
  }
  const std::vector<Press>& presses() const { return presses_; }
  /// Presses whose window the run saw to its end.
  size_t complete(uint64_t lastFrame) const {
    size_t n = 0;
    for (auto& p : presses_) n += p.frame + kWindow <= lastFrame + 1;
    return n;
  }

 private:
  double from_;
  std::string scene_;
  bool left_ = false;
  bool wasDown_ = false;
  Snapshot last_;
  std::map<uint64_t, uint64_t> lastChange_;
  size_t plays_ = 0;
  std::vector<Press> presses_;
};

void Answers(benchmark::State& state, const std::string& level) {
  const fs::path source = GAME_SOURCE_ASSETS;
  const double seconds = envNumber("ANSWERS_SECONDS", 20);
  const bool detail = envNumber("ANSWERS_DETAIL", 0) != 0;
  Places places;
  collect(nlohmann::json::parse(readFile(source / "scenes" / (level + ".json")))["objects"], {}, places);
  std::vector<Line> lines;
  std::vector<double> stages;
  readScript(readFile(source / ".." / "tests" / "scripts" / (level + ".script")), lines, stages);
  // Each stage as the child meets it, and the success display after the script's last line.
  std::vector<double> cuts = stages;
  if (!lines.empty()) cuts.push_back(lines.back().time + 6.0);

  const fs::path tmp = fs::temp_directory_path() / ("answers_bench_" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  std::mt19937 rng(12345);
  size_t presses = 0, any = 0, fresh = 0;
  for (auto _ : state) {
    for (double cut : cuts) {
      std::string script = "# " + level + " up to " + std::to_string(cut) + " s, then the robot\n";
      for (const Line& l : lines)
        if (l.time < cut - 1e-9) script += l.text + "\n";
      // A press cut off from its release would hold on into the robot's part.
      script += "at " + std::to_string(cut) + " release\n";
      const double start = cut + 0.2;
      script += robot(start, seconds, places, rng);
      const fs::path file = tmp / "robot.script";
      std::ofstream(file) << script;

      eng::Log::setEcho(false);
      game::RunOptions o;
      o.headless = true;
      o.mute = true;
      o.scene = level;
      o.dataDir = (tmp / "data").string();
      o.serverUrl = "";
      o.script = file.string();
      o.frames = static_cast<int>((start + seconds + 1) * kFps);
      Watch watch(start);
      uint64_t last = 0;
      o.afterFrame = [&](eng::World& w, bool) {
        watch.frame(w);
        last = w.frameCount();
      };
      const int rc = game::runGame(o);
      if (detail)
        std::fprintf(stderr, "%s stage at %.1f s: exit %d after %llu frames\n", level.c_str(), cut, rc,
                     static_cast<unsigned long long>(last));
      const size_t seen = watch.complete(last);
      for (size_t i = 0; i < seen; ++i) {
        const Press& p = watch.presses()[i];
        ++presses;
        any += p.any;
        fresh += p.fresh;
        if (detail && !p.fresh)
          std::fprintf(stderr, "%s stage at %.1f s: frame %llu, press at (%.2f, %.2f) (%s): %s\n", level.c_str(), cut,
                       static_cast<unsigned long long>(p.frame), p.at.x, p.at.y, p.answer.c_str(),
                       p.any ? "only things already moving changed" : "nothing changed, no sound");
      }
    }
  }
  fs::remove_all(tmp);
  state.counters["presses"] = static_cast<double>(presses);
  state.counters["answered_pct"] = presses ? 100.0 * any / presses : 0;
  state.counters["fresh_pct"] = presses ? 100.0 * fresh / presses : 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int n = 0; n <= 8; ++n) {
    const std::string level = "Play" + std::to_string(n);
    benchmark::RegisterBenchmark(("Answers/" + level).c_str(), [level](benchmark::State& s) { Answers(s, level); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
