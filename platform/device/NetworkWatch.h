// Whether the device has a network, read every frame without asking the system every frame.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

/// Keeps the answer to "is some interface other than loopback up?" in a flag. A background thread
/// hears of every change of links and addresses from the kernel (a netlink socket on Linux) and asks
/// the system again then; reading the flag costs no system call. Where the kernel gives no such
/// notice (no netlink, or a sandbox that refuses it), every read asks the system, as exact as ever.
class NetworkWatch {
 public:
  /// Answers from the system; the default reads the interface list.
  using Query = std::function<bool()>;
  explicit NetworkWatch(Query query = interfacesUp);
  ~NetworkWatch();
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  /// The current answer. The first call starts watching (and asks once).
  bool reachable();
  /// Makes the watching thread ask again, as a notice from the kernel does. No-op before watching.
  void poke();
  /// Whether changes arrive by notice (false: each read asks the system).
  bool watching() const { return fd_ >= 0; }
  /// How many times the thread has asked since watching began (tests wait on it).
  uint64_t answers() const;
  /// Waits until more than `seen` answers were given or `bound` passed; true on a new answer.
  bool awaitAnswer(uint64_t seen, std::chrono::milliseconds bound) const;

  /// Some interface other than loopback is up and running with an IPv4 or IPv6 address.
  static bool interfacesUp();

 private:
  void start();
  void run();

  Query query_;
  bool started_ = false;
  int fd_ = -1;    // netlink socket while watching
  int wake_ = -1;  // eventfd: poke() and the stop
  std::atomic<bool> stop_{false};
  std::atomic<bool> up_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable answered_;
  uint64_t answers_ = 0;  // under mutex_
  std::thread thread_;
};

}  // namespace eng
