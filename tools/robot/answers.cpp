#include "tools/robot/answers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "main/Robot.h"
#include "main/Runner.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "play/hints/TouchAnswers.h"

namespace robot {

namespace {

namespace fs = std::filesystem;
using eng::Vec2;

constexpr int kWindow = 6;  // frames: the press's own and the five after it
constexpr double kFps = 60;
const Vec2 kScreen{1000, 600};  // the headless window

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

/// The child robot's events from `start` for `seconds`, written as script lines: what it queues each
/// frame, read one frame at a time as the game's own queue hands it on.
std::string robotLines(double start, double seconds, double rate, uint64_t seed) {
  game::Robot child(rate, seed);
  eng::sdl::PointerQueue queue;
  eng::InputState in;
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(4);
  Vec2 last{-1, -1};
  const int frames = static_cast<int>(seconds * kFps);
  for (int k = 0; k < frames; ++k) {
    const double t = start + k / kFps;
    child.beforeFrame(queue, kScreen, t);
    queue.fill(in);
    const Vec2 p = in.screenPos;
    if (in.back) s << "at " << t << " back\n";
    if (in.pressed)
      s << "at " << t << " press-screen " << p.x << " " << p.y << "\n";
    else if (in.released)
      s << "at " << t << " release-screen " << p.x << " " << p.y << "\n";
    else if (in.down && (p.x != last.x || p.y != last.y))
      s << "at " << t << " move-screen " << p.x << " " << p.y << "\n";
    last = p;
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

/// What the answer layer makes of a press (for the lines of the misses).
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
    case TouchAnswers::Answer::Touch:
      return "button";
  }
  return "";
}

struct Press {
  uint64_t frame;
  Vec2 at;
  std::string answer;
  bool any = false, fresh = false;
};

/// Watches one run from `fromTime` on: presses in play, changes of what is drawn, sounds started.
class Watch : public eng::PlayListener {
 public:
  explicit Watch(double fromTime) : from_(fromTime) {}
  void played(const eng::PlayRecord&) override { ++plays_; }

  void frame(eng::World& w, bool held) {
    // Told of every play from the run's first frame; the run's audio goes with its world, before this.
    if (!audio_) {
      audio_ = &w.audio();
      audio_->setPlayListener(this);
    }
    if (!scene_.empty() && w.sceneName() != scene_) left_ = true;
    if (scene_.empty()) scene_ = w.sceneName();
    if (left_) return;
    const uint64_t f = w.frameCount();
    last_ = f;
    const bool down = w.input().down;
    if (down && !wasDown_ && w.unscaledTime() >= from_) {
      if (held || w.timeScale() == 0)
        ++paused_;
      else
        presses_.push_back({f, w.pointerWorld().xy(), answerOf(w, w.pointerWorld().xy())});
    }
    wasDown_ = down;

    Snapshot now = snapshot(w);
    std::vector<int64_t> changedAfter;  // for each change this frame, the frame of its picture's change before
    auto change = [&](uint64_t key) {
      auto it = lastChange_.find(key);
      changedAfter.push_back(it == lastChange_.end() ? -1000000 : static_cast<int64_t>(it->second));
      lastChange_[key] = f;
    };
    for (auto& [key, d] : now)
      if (auto it = drawn_.find(key); it == drawn_.end() || !(it->second == d)) change(key);
    for (auto& [key, d] : drawn_)
      if (!now.count(key)) change(key);
    drawn_ = std::move(now);
    const bool sound = plays_ > playsSeen_;
    playsSeen_ = plays_;

    for (Press& p : presses_) {
      if (f < p.frame || f >= p.frame + kWindow) continue;
      p.any = p.any || sound || !changedAfter.empty();
      p.fresh = p.fresh || sound;
      for (int64_t before : changedAfter) p.fresh = p.fresh || before < static_cast<int64_t>(p.frame) - kWindow;
    }
  }
  /// The presses whose six frames the run saw.
  std::vector<Press> seen() const {
    std::vector<Press> out;
    for (auto& p : presses_)
      if (p.frame + kWindow <= last_ + 1) out.push_back(p);
    return out;
  }
  uint64_t paused() const { return paused_; }

 private:
  double from_;
  std::string scene_;
  bool left_ = false, wasDown_ = false;
  uint64_t last_ = 0, paused_ = 0;
  Snapshot drawn_;
  std::map<uint64_t, uint64_t> lastChange_;
  eng::AudioBackend* audio_ = nullptr;
  size_t plays_ = 0, playsSeen_ = 0;
  std::vector<Press> presses_;
};

}  // namespace

game::RunOptions headlessRun(const std::string& scene, uint64_t seed) {
  game::RunOptions o;
  o.headless = true;
  o.mute = true;
  o.scene = scene;
  o.dataDir = ":memory:";
  o.grownUpGate = true;
  o.seed = static_cast<long long>(seed);
  return o;
}

int runQuietly(const game::RunOptions& o) {
  std::ostringstream quiet;
  std::streambuf* out = std::cout.rdbuf(quiet.rdbuf());
  const int rc = game::runGame(o);
  std::cout.rdbuf(out);
  return rc;
}

AnswerFigures measureAnswers(const std::string& level, double seconds, double rate, uint64_t seed) {
  const fs::path source = GAME_SOURCE_ASSETS;
  std::vector<Line> lines;
  std::vector<double> cuts;
  const fs::path scriptFile = source / ".." / "tests" / "scripts" / (level + ".script");
  std::string text;
  if (eng::readFile(scriptFile.string(), text)) readScript(text, lines, cuts);
  // A level without its script would leave the figure for every level quietly.
  if (lines.empty()) {
    std::cerr << "robot answers: no timed lines in " << scriptFile.string() << "\n";
    std::exit(2);
  }
  // Each stage as the child meets it, and the success display after the script's last line.
  cuts.push_back(lines.back().time + 6.0);

  const fs::path tmp = fs::temp_directory_path() / ("robot_answers_" + std::to_string(seed));
  fs::create_directories(tmp);
  AnswerFigures fig;
  for (size_t c = 0; c < cuts.size(); ++c) {
    const double cut = cuts[c];
    std::string script = "# " + level + " played to " + std::to_string(cut) + " s by its script, then the robot\n";
    for (const Line& l : lines)
      if (l.time < cut - 1e-9) script += l.text + "\n";
    // A press of the script cut off from its release would hold on into the robot's part.
    script += "at " + std::to_string(cut) + " release\n";
    const double start = cut + 0.2;
    script += robotLines(start, seconds, rate, seed + c);
    const fs::path file = tmp / "answers.script";
    std::ofstream(file) << script;

    game::RunOptions o = headlessRun(level, seed + c);
    o.script = file.string();
    o.frames = static_cast<int>((start + seconds + 1) * kFps);
    Watch watch(start);
    o.afterFrame = [&](eng::World& w, bool held) { watch.frame(w, held); };
    runQuietly(o);
    ++fig.runs;
    fig.paused += watch.paused();
    for (const Press& p : watch.seen()) {
      ++fig.presses;
      fig.answered += p.any;
      fig.fresh += p.fresh;
      if (p.fresh) continue;
      char text[256];
      std::snprintf(text, sizeof text, "%s, from %.1f s: frame %llu, a press at (%.2f, %.2f) (%s): %s", level.c_str(),
                    cut, static_cast<unsigned long long>(p.frame), p.at.x, p.at.y, p.answer.c_str(),
                    p.any ? "only what was moving anyway changed" : "nothing changed, no sound");
      fig.misses.push_back(text);
    }
  }
  fs::remove_all(tmp);
  return fig;
}

}  // namespace robot
