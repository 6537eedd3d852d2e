// The overlap bookkeeping of the physics steps: which collider pairs touch, and the enter, stay and exit
// deliveries as pairs come together, stay and come apart. Pairs are kept as a list sorted by the two
// colliders' creation order and merged step to step; once a scene has settled a step allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class World;
class Collider2D;
class PhysicsBackend;

class Contacts {
 public:
  /// One physics step over the world's colliders in scene order: finds the pairs, then delivers exits
  /// (pairs that came apart), then enters and stays, in creation order of the pairs.
  void step(World& world, PhysicsBackend* physics, const std::vector<Collider2D*>& colliders);
  /// Forgets the collider's contacts on both sides without an exit: a pair with it that is found again
  /// starts with an enter, and one not yet delivered in this step gets nothing more.
  void drop(const Collider2D& c);
  void clear();
  size_t size() const { return current_.size(); }

 private:
  struct Contact {
    uint64_t a, b;  // creation order of the two colliders, a < b
    Collider2D* first;
    Collider2D* second;
    bool isNew;
    bool operator<(const Contact& o) const { return a < o.a || (a == o.a && b < o.b); }
  };
  bool dropped(uint64_t seq) const;
  bool live(const World& world, const Contact& c);

  std::vector<Contact> current_, found_, ended_;
  std::vector<Collider2D*> taking_;
  std::vector<std::pair<int, int>> pairs_;
  // Colliders dropped since the last step's merge, by creation order; their pairs no longer count.
  std::vector<uint64_t> dropped_;
  uint64_t seen_ = 0;  // the world's count of contact-phase changes when the pairs were last known live
};

}  // namespace eng
