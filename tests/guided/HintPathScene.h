// Scenes for the hint-path tasks: a tool carrying the task over its spots, hints, the next step, and
// the scene's real effect player with one praise clip.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace test {

/// The two kinds of hint-path task, as a scene authors them.
struct HintKind {
  const char* type;        // "HelperAction" or "HelpAction5"
  const char* spot;        // spot name prefix, also the spot tag
  const char* effectField; // "prefab" or "eff"
};
inline void PrintTo(const HintKind& k, std::ostream* os) { *os << k.type; }
inline const HintKind kFading{"HelperAction", "helpObj", "prefab"};
inline const HintKind kMarking{"HelpAction5", "obj", "eff"};

/// Counts the physics steps in which the tool touches something (attached before the task, so it
/// sees every step the task sees).
class HintStepCounter : public eng::Component {
 public:
  int steps = 0;
  void onOverlapStay(eng::Collider2D&) override { ++steps; }
};
inline void registerHintStepCounter(eng::TypeBuilder<HintStepCounter>&) {}
inline const eng::Registrar<HintStepCounter> hintStepCounterRegistrar("HintStepCounter", &registerHintStepCounter);

struct Spot {
  std::string name;
  float x = 0, y = 0;
};

/// A spot: a sprite display at alpha 1 and a small box collider.
inline std::string spotJson(const HintKind& k, const Spot& s) {
  return R"({"name": ")" + s.name + R"(", "tag": ")" + k.spot + R"(", "position": [)" +
         std::to_string(s.x) + ", " + std::to_string(s.y) +
         R"(], "components": [{"type": "SpriteRenderer", "sprite": "art/bubble.svg"},
            {"type": "BoxCollider2D", "size": [0.4, 0.4]}]})";
}

/// The tool stands at (0, 0) with its collider on (its home is (4, 2)); `helps` is the JSON list.
inline std::string hintScene(const HintKind& k, const std::vector<Spot>& spots, const std::string& helps,
                             bool withScreen = true) {
  std::string s = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},)";
  if (withScreen)
    s += R"({"name": "BGScreen", "components": [{"type": "AudioSource"},
            {"type": "SoundEffect", "audio_DoneAction": ["sounds/praise1.wav"]}]},)";
  s += R"({"name": "Tool", "components": [
      {"type": "BoxCollider2D", "size": [0.6, 0.6]},
      {"type": "HintStepCounter"},
      {"type": "DropItem", "positionDefaultToUse": [4, 2]},
      {"type": ")" + std::string(k.type) + R"(", "Parent": "Tool", ")" + k.effectField +
       R"(": "templates/Sparkle.json", "Helps": )" + helps + R"(, "NextItem": "Next")" +
       (std::string(k.type) == "HelpAction5" ? R"(, "imgObject": "art/star.svg")" : "") + R"(}]},
    {"name": "Hint1"}, {"name": "Hint2"}, {"name": "Hint3"},
    {"name": "Next", "components": [{"type": "ActiveToPlay", "Help": "Next/Shown"}],
     "children": [{"name": "Shown", "active": false}]})";
  for (auto& sp : spots) s += ",\n" + spotJson(k, sp);
  return s + "]}";
}

inline int countNamed(const eng::World& w, const std::string& name) {
  int n = 0;
  w.forEachObject([&](eng::GameObject& o) { n += o.name() == name && !o.pendingRemoval(); });
  return n;
}

}  // namespace test
