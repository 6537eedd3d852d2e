// What the two hint-path tasks share: which names are spots, the completion test, and the authoring
// check that `game --check-scene` runs for them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

class HintPath {
 public:
  /// The spot number k (1 to 6) of a name that is exactly `prefix` followed by k; 0 for any other.
  static int spotNumber(const std::string& name, std::string_view prefix);

  /// The completion test, every frame. Once a spot was touched (`check`) and no active object with
  /// `spotTag` is left: finish sound, `effect` where its template stands, the tool home, and `NextGr`
  /// 1.1 s later. Returns whether it completed this frame.
  static bool finishWhenClear(eng::Component& task, bool& check, const std::string& spotTag,
                              eng::GameObject* tool, const eng::TemplatePtr& effect);

  /// The spots a task counts, for the authoring check: the objects named `prefix`1..6 under the nearest
  /// group above the task's object that holds any of them; when no group does, the whole scene's.
  static std::vector<eng::GameObject*> countedSpots(const eng::Component& task, std::string_view prefix);

  /// Authoring errors of a task's `Helps`: a list shorter than the highest spot counted, and, when
  /// `everySpotNeedsHint`, a counted spot whose entry is unset. Both leave the task unable to finish.
  static void checkHelps(const eng::Component& task, const std::vector<eng::Ref<eng::GameObject>>& helps,
                         std::string_view prefix, bool everySpotNeedsHint, std::vector<std::string>& out);

  static constexpr int kSpots = 6;
  static constexpr float kNextDelay = 1.1f;
};
