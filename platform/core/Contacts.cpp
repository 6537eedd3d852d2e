#include "platform/core/Contacts.h"

#include <algorithm>

#include "platform/core/World.h"

namespace eng {

bool Contacts::dropped(uint64_t seq) const {
  return std::find(dropped_.begin(), dropped_.end(), seq) != dropped_.end();
}

bool Contacts::live(const World& world, const Contact& c) {
  // Every pair was found among colliders taking part; unchanged since, it still holds.
  if (world.phaseChanges_ == seen_) return true;
  if (!dropped_.empty() && (dropped(c.a) || dropped(c.b))) return false;
  return World::inContactPhase(c.first) && World::inContactPhase(c.second);
}

void Contacts::drop(const Collider2D& c) {
  // Looked up only while delivering and at the next step's merge (sorted there).
  if (!current_.empty()) dropped_.push_back(c.creationSeq());
}

void Contacts::clear() {
  current_.clear();
  dropped_.clear();
}

void Contacts::step(World& world, PhysicsBackend* physics, const std::vector<Collider2D*>& colliders) {
  taking_.clear();
  for (Collider2D* c : colliders)
    if (World::inContactPhase(c)) taking_.push_back(c);
  seen_ = world.phaseChanges_;
  pairs_.clear();
  if (physics && taking_.size() > 1) physics->overlappingPairs(taking_, pairs_);

  found_.clear();
  for (auto [i, j] : pairs_) {
    Collider2D* a = taking_[static_cast<size_t>(i)];
    Collider2D* b = taking_[static_cast<size_t>(j)];
    if (&a->gameObject() == &b->gameObject()) continue;
    if (a->creationSeq() > b->creationSeq()) std::swap(a, b);
    found_.push_back({a->creationSeq(), b->creationSeq(), a, b, true});
  }
  // Colliders in scene order are usually in creation order too, and the pairs then come sorted.
  if (!std::is_sorted(found_.begin(), found_.end())) std::sort(found_.begin(), found_.end());

  // Merge with the last step's pairs: those only there came apart, those only here are new. A pair
  // with a dropped collider is no longer there: it ends without an exit, and is new if found again.
  std::sort(dropped_.begin(), dropped_.end());
  auto gone = [&](const Contact& c) {
    return std::binary_search(dropped_.begin(), dropped_.end(), c.a) ||
           std::binary_search(dropped_.begin(), dropped_.end(), c.b);
  };
  ended_.clear();
  auto o = current_.begin();
  const bool anyDropped = !dropped_.empty();
  for (Contact& n : found_) {
    while (o != current_.end() && *o < n) {
      if (!anyDropped || !gone(*o)) ended_.push_back(*o);
      ++o;
    }
    if (o != current_.end() && !(n < *o)) {
      n.isNew = anyDropped && gone(*o);
      ++o;
    }
  }
  for (; o != current_.end(); ++o)
    if (!anyDropped || !gone(*o)) ended_.push_back(*o);
  current_.swap(found_);
  dropped_.clear();

  // An exit to both sides of a pair that came apart, while both still take part (a side that left
  // has had its contacts dropped, without one). A handler may take either side out meanwhile.
  for (const Contact& c : ended_) {
    if (World::inContactPhase(c.first) && World::inContactPhase(c.second))
      world.deliverOverlap(*c.first, *c.second, 2);
    if (World::inContactPhase(c.first) && World::inContactPhase(c.second))
      world.deliverOverlap(*c.second, *c.first, 2);
  }
  // Handlers may add colliders (to the next step) but not to this list: it is walked by position.
  for (size_t k = 0; k < current_.size(); ++k) {
    for (int kind : {0, 1}) {
      if (kind == 0 && !current_[k].isNew) continue;
      if (!live(world, current_[k])) break;
      world.deliverOverlap(*current_[k].first, *current_[k].second, kind);
      if (!live(world, current_[k])) break;
      world.deliverOverlap(*current_[k].second, *current_[k].first, kind);
    }
  }
}

}  // namespace eng
