// Non-owning handles to scene objects and components that read empty once the target is removed.
#pragma once
#include <memory>

namespace eng {

/// Something a Ref can point at: owns the token whose expiry marks its removal.
class Referable {
 public:
  Referable() : alive_(std::make_shared<char>(0)) {}
  Referable(const Referable&) = delete;
  Referable& operator=(const Referable&) = delete;
  virtual ~Referable() = default;
  std::weak_ptr<char> aliveToken() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

/// A handle to T (a GameObject or a component type). Empty after the target is removed; do not store
/// the raw pointer that get() returns past the current handler.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) token_ = p->aliveToken();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (p_ && !token_.expired()) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() {
    p_ = nullptr;
    token_.reset();
  }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace eng
