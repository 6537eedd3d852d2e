// A component that counts the pointer and overlap events its object gets, for routing tests.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace test {

class InputProbe : public eng::Component {
 public:
  std::map<std::string, int> counts;
  std::vector<std::string> events;    // pointer events in order: "enter", "down", ...
  std::vector<std::string> overlaps;  // overlap events in order: "overlapEnter B", ...
  /// Also gets each overlap event; outlives the probe when its object is removed.
  std::vector<std::string>* overlapsAlsoInto = nullptr;

  int n(const std::string& what) const {
    auto it = counts.find(what);
    return it == counts.end() ? 0 : it->second;
  }
  void onPointerDown() override { note("down"); }
  void onPointerUp() override { note("up"); }
  void onPointerUpAsButton() override { note("click"); }
  void onPointerEnter() override { note("enter"); }
  void onPointerExit() override { note("exit"); }
  /// Removes the other object at its first stay (a tool wiping away what it touches).
  bool removeOtherOnStay = false;

  void onOverlapEnter(eng::Collider2D& o) override { note("overlapEnter", o); }
  void onOverlapStay(eng::Collider2D& o) override {
    note("overlapStay", o);
    if (removeOtherOnStay) world().destroy(&o.gameObject());
  }
  void onOverlapExit(eng::Collider2D& o) override { note("overlapExit", o); }

 private:
  void note(const std::string& what) {
    ++counts[what];
    events.push_back(what);
  }
  void note(const std::string& what, eng::Collider2D& other) {
    ++counts[what];
    overlaps.push_back(what + " " + other.gameObject().name());
    if (overlapsAlsoInto) overlapsAlsoInto->push_back(overlaps.back());
  }
};

}  // namespace test
