/*
 * Holds the rules both hint-path tasks rely on, at run time and in the authoring check. While
 * playing, spotNumber turns a touched object's name into an index for Helps, and finishWhenClear
 * ends the task by tag. For the check, countedSpots gathers spots by name and checkHelps compares
 * them with the list.
 */
#include "play/guided/HintPath.h"

#include <algorithm>
#include <functional>

#include "play/drag/DropItem.h"

int HintPath::spotNumber(const std::string& name, std::string_view prefix) {
  // With prefix "obj", "obj3" gives 3, while "obj7" and "obj12" give 0: one is above kSpots, the
  // other a character too long. Callers can therefore use 0 as "not a spot" and k - 1 as an index.
  if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char d = name.back();
  return d >= '1' && d <= '0' + kSpots ? d - '0' : 0;
}

bool HintPath::finishWhenClear(eng::Component& task, bool& check, const std::string& spotTag,
                               eng::GameObject* tool, const eng::TemplatePtr& effect) {
  eng::World& w = task.world();
  if (w.timeScale() == 0 || !check || w.findWithTag(spotTag)) return false;
  if (auto* screen = w.find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
  if (effect) w.spawn(effect);
  if (auto* drop = eng::componentOf<DropItem>(tool)) {
    drop->StopMove();
    drop->SetPosDefault(false);
  }
  // Cleared so the next frame stops at the first test; otherwise sound, effect and NextGr would
  // repeat each frame.
  check = false;
  task.invoke("NextGr", kNextDelay);
  return true;
}

std::vector<eng::GameObject*> HintPath::countedSpots(const eng::Component& task, std::string_view prefix) {
  std::vector<eng::GameObject*> spots;
  std::function<void(eng::GameObject&)> collect = [&](eng::GameObject& o) {
    if (spotNumber(o.name(), prefix)) spots.push_back(&o);
    for (eng::GameObject* c : o.children()) collect(*c);
  };
  // Climbs one group at a time and stops at the first with a match, so spots of a more distant
  // group stay out. Nothing is collected twice, since the climb goes on only while the list is
  // empty.
  for (eng::GameObject* group = task.gameObject().parent(); group; group = group->parent()) {
    collect(*group);
    if (!spots.empty()) return spots;
  }
  task.world().forEachObject([&](eng::GameObject& o) {
    if (spotNumber(o.name(), prefix)) spots.push_back(&o);
  });
  return spots;
}

void HintPath::checkHelps(const eng::Component& task, const std::vector<eng::Ref<eng::GameObject>>& helps,
                          std::string_view prefix, bool everySpotNeedsHint, std::vector<std::string>& out) {
  const auto spots = countedSpots(task, prefix);
  const std::string first = std::string(prefix) + "1", last = std::string(prefix) + std::to_string(kSpots);
  if (spots.empty()) {
    out.push_back("counts no spot (no object named " + first + " to " + last + "); the task can never finish");
    return;
  }
  std::string counted;
  for (auto* s : spots) counted += (counted.empty() ? "" : ", ") + s->path();
  const std::string tail = "; the task can never finish (it counts " + counted + ")";
  auto highest = *std::max_element(spots.begin(), spots.end(), [&](auto* a, auto* b) {
    return spotNumber(a->name(), prefix) < spotNumber(b->name(), prefix);
  });
  const size_t k = spotNumber(highest->name(), prefix);
  if (helps.size() < k)
    out.push_back("Helps: " + std::to_string(helps.size()) + " entries, fewer than the highest spot it counts (" +
                  highest->path() + ")" + tail);
  if (!everySpotNeedsHint) return;
  for (auto* s : spots) {
    const size_t n = spotNumber(s->name(), prefix);
    // Spots beyond the list were covered by the length message above; the bound also keeps the
    // index inside the list. Spot 3 is reported as entry 2.
    if (n <= helps.size() && !helps[n - 1])
      out.push_back("Helps: entry " + std::to_string(n - 1) + " is unset, so spot " + s->path() +
                    " keeps its name and tag" + tail);
  }
}
