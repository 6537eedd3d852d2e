// Settings that decide which object the pointer is over (a collider's shape, a renderer's sorting order).
#pragma once
#include <atomic>
#include <cstdint>

namespace eng {

/// Counts every change that can move what the pointer is over: these settings, the moves of objects
/// that carry a collider, enables and activations. The world's hover test runs again only after one.
inline std::atomic<uint64_t> pointerTargetEdits{0};
inline void pointerTargetEdited() { pointerTargetEdits.fetch_add(1, std::memory_order_relaxed); }

/// A value that reads as itself and counts each write in pointerTargetEdits.
template <class T>
class HitField {
 public:
  explicit HitField(T v = T{}) : v_(v) {}
  HitField(const HitField& o) : v_(o.v_) {}
  HitField& operator=(const HitField& o) { return *this = o.v_; }
  HitField& operator=(const T& v) {
    v_ = v;
    pointerTargetEdited();
    return *this;
  }
  HitField& operator+=(const T& d) { return *this = v_ + d; }
  HitField& operator-=(const T& d) { return *this = v_ - d; }
  operator const T&() const { return v_; }
  const T& get() const { return v_; }

 private:
  T v_;
};

/// Written to JSON (a scene dump) as its value.
template <class Json, class T>
void to_json(Json& j, const HitField<T>& f) {
  j = f.get();
}

}  // namespace eng
