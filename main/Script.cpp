/*
 * Turns script text into timed pointer and key events, then feeds them to a pointer queue frame by
 * frame. Parsing gives each event a block number, which is the count of "after scene" lines above
 * it. The player works through the blocks in order: a block after the first waits for its scene to
 * open, takes its clock from that opening, and gives way to the next once its events are spent.
 * The player has to be called before each frame, since it notices a scene opening by comparing the
 * scene's name between calls.
 */
#include "main/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/ads/Ads.h"
#include "platform/core/Assets.h"

namespace game {

namespace {

bool readNumber(const std::string& token, double& out) {
  const char* first = token.data();
  const char* last = first + token.size();
  // from_chars refuses a leading plus sign, so it is skipped here.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, out);
  // The whole token must be used up, so "3x" fails, and the finite check is needed because
  // from_chars also reads "inf" and "nan".
  return ec == std::errc() && end == last && std::isfinite(out);
}

// One row per script word; the plain and "-screen" words share an action and differ only in how
// their point is read.
struct Action {
  const char* word;
  ScriptEvent::Action action;
  bool screen;
  int minArgs, maxArgs;  // point coordinates (0 or 2)
};

constexpr Action kActions[] = {
    {"press", ScriptEvent::Action::Press, false, 2, 2},
    {"move", ScriptEvent::Action::Move, false, 2, 2},
    {"release", ScriptEvent::Action::Release, false, 0, 2},
    {"press-screen", ScriptEvent::Action::Press, true, 2, 2},
    {"move-screen", ScriptEvent::Action::Move, true, 2, 2},
    {"release-screen", ScriptEvent::Action::Release, true, 2, 2},
    {"back", ScriptEvent::Action::Back, false, 0, 0},
};

}  // namespace

Script Script::parse(const std::string& text, const std::string& source, std::vector<std::string>& errors) {
  Script s;
  // The caller's list may already hold errors, so failure is judged by growth, not by the list
  // being non-empty.
  size_t before = errors.size();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    auto fail = [&](const std::string& why) { errors.push_back(source + ":" + std::to_string(lineNo) + ": " + why); };
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;

    if (w[0] == "after") {
      if (w.size() != 3 || w[1] != "scene") {
        fail("expected \"after scene NAME\"");
        continue;
      }
      s.afterScenes.push_back(w[2]);
      continue;
    }
    ScriptEvent e;
    e.line = lineNo;
    // Events above any "after scene" line get block 0, those below the second such line get block
    // 2.
    e.block = s.afterScenes.size();
    double when = 0;
    if (w[0] != "at" && w[0] != "frame") {
      fail("a line starts with \"at SECONDS\", \"frame N\" or \"after scene NAME\", not \"" + w[0] + "\"");
      continue;
    }
    if (w.size() < 3) {
      fail("expected \"" + w[0] + " " + (w[0] == "at" ? "SECONDS" : "N") + " ACTION\"");
      continue;
    }
    if (!readNumber(w[1], when) || when < 0) {
      fail("\"" + w[1] + "\" is not a time or frame number (a number, 0 or more)");
      continue;
    }
    if (w[0] == "frame") {
      // Up to 1e15 a double holds whole numbers exactly, so the cast below loses nothing.
      if (when < 1 || when != std::floor(when) || when > 1e15) {
        fail("frame numbers are whole numbers from 1");
        continue;
      }
      e.byFrame = true;
      e.frame = static_cast<uint64_t>(when);
    } else {
      e.time = when;
    }

    // Index of the action word: 2 in "at 1 press 3 4", but 4 in "at 1 if interstitial press 3 4".
    size_t at = 2;
    if (w[2] == "if") {
      if (w.size() < 5 || w[3] != "interstitial") {
        fail("expected \"if interstitial ACTION\"");
        continue;
      }
      e.ifInterstitial = true;
      at = 4;
    }
    const std::string& verb = w[at];
    std::vector<std::string> args(w.begin() + static_cast<std::ptrdiff_t>(at) + 1, w.end());
    if (verb == "pointer") {
      if (args.size() != 1 || (args[0] != "touch" && args[0] != "mouse")) {
        fail("expected \"pointer touch\" or \"pointer mouse\"");
        continue;
      }
      e.action = ScriptEvent::Action::Pointer;
      e.touch = args[0] == "touch";
      s.events.push_back(e);
      continue;
    }
    const Action* a = nullptr;
    for (const auto& k : kActions)
      if (verb == k.word) a = &k;
    if (!a) {
      fail("unknown action \"" + verb + "\"");
      continue;
    }
    int n = static_cast<int>(args.size());
    if ((n != a->minArgs && n != a->maxArgs) || n > 2) {
      fail(std::string("\"") + a->word + "\" takes " +
           (a->maxArgs == 0   ? std::string("no point")
            : a->minArgs == 0 ? std::string("an optional point X Y")
                              : std::string("a point X Y")));
      continue;
    }
    e.action = a->action;
    e.screen = a->screen;
    if (n == 2) {
      double x, y;
      if (!readNumber(args[0], x) || !readNumber(args[1], y)) {
        fail("\"" + args[0] + " " + args[1] + "\" is not a point of two numbers");
        continue;
      }
      e.hasPoint = true;
      e.point = {static_cast<float>(x), static_cast<float>(y)};
    }
    s.events.push_back(e);
  }
  // Parsing goes on past a bad line so that one run reports them all, but a partly read script is
  // never played.
  if (errors.size() != before) s.events.clear();
  return s;
}

Script Script::load(const std::string& file, std::vector<std::string>& errors, const eng::FileReader& reader) {
  std::string text;
  if (!reader || !reader(file, &text)) {
    errors.push_back(file + ": cannot read the script");
    return {};
  }
  return parse(text, file, errors);
}

// sent_ takes its size from pending_, so pending_ must stay declared before it in the class.
ScriptPlayer::ScriptPlayer(Script script)
    : pending_(std::move(script.events)), scenes_(std::move(script.afterScenes)), sent_(pending_.size(), false) {}

void ScriptPlayer::beforeFrame(const eng::World& world, eng::sdl::PointerQueue& queue) {
  beforeFrame(world, queue, world.frameCount() + 1, world.unscaledTime());
}

void ScriptPlayer::beforeFrame(const eng::World& world, eng::sdl::PointerQueue& queue, uint64_t frame, double now) {
  // A scene opens when the frame about to run is the first under its name.
  if (!seenAny_ || world.sceneName() != seenScene_) {
    seenAny_ = true;
    seenScene_ = world.sceneName();
    openFrame_ = frame;
    openTime_ = now;
    // Loading a scene again under the same name does not count as an opening.
    ++openings_;
  }
  for (;;) {
    if (!blockOpen_) {
      // Met by the scene now showing, if it opened after the last block began.
      if (seenScene_ != scenes_[block_ - 1] || openings_ == usedOpening_) return;
      usedOpening_ = openings_;
      blockOpen_ = true;
      // Frames count from 1, so a scene opening at frame 120 stores 119 and its "frame 3" is due
      // at frame 122.
      blockFrame_ = openFrame_ - 1;
      blockTime_ = openTime_;
    }
    sendDue(world, queue, frame, now);
    bool blockDone = next_ >= pending_.size() || pending_[next_].block > block_;
    // The last block stays open, which finished() relies on. Otherwise the loop tries the next
    // block at once, so a script that begins with "after scene" can still act on that scene's
    // first frame.
    if (!blockDone || block_ >= scenes_.size()) return;
    ++block_;
    blockOpen_ = false;
  }
}

void ScriptPlayer::sendDue(const eng::World& world, eng::sdl::PointerQueue& queue, uint64_t frame, double now) {
  const auto* ads = world.service<eng::ads::AdsService>();
  // Events need not be in time order: one that isn't due is passed over, and a later line may go
  // first. Those due in the same frame go in file order.
  for (size_t i = next_; i < pending_.size() && pending_[i].block == block_; ++i) {
    if (sent_[i]) continue;
    const ScriptEvent& e = pending_[i];
    // The small allowance keeps rounding in summed frame times from delaying an event by a frame.
    bool due = e.byFrame ? blockFrame_ + e.frame <= frame : blockTime_ + e.time <= now + 1e-6;
    if (!due) continue;
    sent_[i] = true;
    // Already marked as sent, so an event whose condition fails is dropped for good and cannot
    // hold up its block.
    if (e.ifInterstitial && !(ads && ads->interstitialShowing())) continue;
    // A release without a point lets go where the script's pointer last was.
    if (!havePos_) pos_ = world.input().screenPos;
    havePos_ = true;
    // World points are converted at sending time, so they follow the camera as it is then, not as
    // it was when the script was read.
    if (e.hasPoint) pos_ = e.screen ? e.point : world.worldToScreen({e.point.x, e.point.y, 0});
    eng::Vec2 at = pos_;
    switch (e.action) {
      case ScriptEvent::Action::Press:
        queue.press(at, touch_);
        break;
      case ScriptEvent::Action::Move:
        queue.move(at, touch_);
        break;
      case ScriptEvent::Action::Release:
        queue.release(at, touch_);
        break;
      case ScriptEvent::Action::Back:
        queue.back();
        break;
      case ScriptEvent::Action::Pointer:
        touch_ = e.touch;
        break;
    }
  }
  while (next_ < pending_.size() && sent_[next_]) ++next_;
}

}  // namespace game
