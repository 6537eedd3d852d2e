// Resumable tasks: C++20 coroutines owned by a component, resumed on the frame loop.
#pragma once
#include <coroutine>
#include <memory>
#include <utility>

namespace eng {

/// Something a task can wait for. The world polls ready() in the task phase of each frame
/// and resumes the waiting task on the game thread; nothing here is touched from another thread.
class Awaitable {
 public:
  virtual ~Awaitable() = default;
  virtual bool ready() const = 0;
};

struct NextFrame {};
inline constexpr NextFrame nextFrame{};

/// The coroutine type of a task: `Task run() { auto r = http.get(url); co_await r; ... }`.
/// Start it with Component::startTask(); it dies with its component (its frame is destroyed).
class Task {
 public:
  struct promise_type {
    std::shared_ptr<Awaitable> waitingOn;
    bool done = false;
    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { done = true; }
    /// `co_await ptr` where ptr is a shared_ptr to an Awaitable (a web request, a TestSignal).
    template <class A>
    auto await_transform(std::shared_ptr<A> a) {
      struct Waiter {
        std::shared_ptr<A> op;
        promise_type* p;
        bool await_ready() const { return op == nullptr || op->ready(); }
        void await_suspend(std::coroutine_handle<>) { p->waitingOn = op; }
        A& await_resume() {
          p->waitingOn.reset();
          return *op;
        }
      };
      return Waiter{std::move(a), this};
    }
    /// `co_await eng::nextFrame` resumes in the next frame's task phase.
    auto await_transform(NextFrame) {
      struct Yield {
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<>) {}
        void await_resume() {}
      };
      return Yield{};
    }
  };

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { destroy(); }

  bool done() const { return !h_ || h_.promise().done; }
  /// True when the task can run now: it is not waiting, or what it waits for is ready.
  bool resumable() const {
    if (done()) return false;
    auto& w = h_.promise().waitingOn;
    return !w || w->ready();
  }
  void resume() {
    if (!done()) h_.resume();
  }

 private:
  void destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  std::coroutine_handle<promise_type> h_;
};

/// A test awaitable: a task waiting on it resumes in the first task phase after fire().
class TestSignal : public Awaitable {
 public:
  bool ready() const override { return fired_; }
  void fire() { fired_ = true; }

 private:
  bool fired_ = false;
};

}  // namespace eng
