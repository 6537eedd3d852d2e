// A component that writes every handler it gets into a shared journal, for lifecycle tests.
#pragma once
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace test {

// A static inside an inline function is one vector for the whole program, so entries outlive a
// test and each user clears it first.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public eng::Component {
 public:
  // The negative value and the gap from 2 to 4 let loader tests tell a named value from a mere
  // integer within the range.
  enum class Mode { Back = -1, Off = 0, On = 1, Blink = 5 };
  std::string label = "p";
  Mode mode = Mode::Off;
  int hits = 0;
  int lastInt = 0;
  float lastFloat = 0;
  std::string lastText;
  eng::Ref<eng::GameObject> other;
  eng::Ref<eng::Camera> cam;
  bool destroySelfOnUpdate = false;

  void note(const std::string& what) { journal().push_back(label + "." + what); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onStart() override { note("start"); }
  void onUpdate() override {
    note("update");
    // Destroying itself here is fine, as the object lives until the frame ends.
    if (destroySelfOnUpdate) world().destroy(&gameObject());
  }
  void onDestroy() override { note("destroy"); }
  void Hit() {
    ++hits;
    note("Hit");
  }
  void TakeInt(int v) {
    lastInt = v;
    note("TakeInt " + std::to_string(v));
  }
  void TakeFloat(float v) { lastFloat = v; }
  void TakeText(std::string v) { lastText = v; }
};

}  // namespace test
