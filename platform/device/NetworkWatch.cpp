/*
 * Decides whether the device has a network by walking the interface list, and repeats that only
 * when something may have changed. The first reachable() opens a netlink socket and an eventfd,
 * asks once and starts run(), which sleeps in poll() on both descriptors. A kernel notice or
 * poke() wakes it to store a fresh answer in the atomic flag that reachable() reads. If the setup
 * fails, no thread runs and reachable() calls the query on its caller's thread.
 */
#include "platform/device/NetworkWatch.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/eventfd.h>
#endif

#include <cerrno>

#include "platform/core/Log.h"

namespace eng {

bool NetworkWatch::interfacesUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) {
      int fam = a->ifa_addr->sa_family;
      if (fam == AF_INET || fam == AF_INET6) up = true;
    }
  }
  freeifaddrs(list);
  return up;
}

NetworkWatch::NetworkWatch(Query query) : query_(std::move(query)) {}

NetworkWatch::~NetworkWatch() {
  if (thread_.joinable()) {
    // Set before the poke, so the woken thread sees it; the descriptors are closed only after the
    // join, since run() still polls them.
    stop_ = true;
    poke();
    thread_.join();
  }
  if (fd_ >= 0) ::close(fd_);
  if (wake_ >= 0) ::close(wake_);
}

bool NetworkWatch::reachable() {
  if (!started_) start();
  if (fd_ < 0) return query_();
  return up_.load(std::memory_order_acquire);
}

void NetworkWatch::start() {
  // Set even when the setup below fails, so a failure is neither retried nor logged again.
  started_ = true;
#ifdef __linux__
  int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  sockaddr_nl addr{};
  addr.nl_family = AF_NETLINK;
  addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  int wake = fd >= 0 ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
  if (fd < 0 || wake < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (fd >= 0) ::close(fd);
    if (wake >= 0) ::close(wake);
    Log::line("device: no notice of network changes here; the network is asked for at every look");
    return;
  }
  fd_ = fd;
  wake_ = wake;
  // Asked after the bind: a change from here on sends a notice, so none falls between.
  up_ = query_();
  // Started last: run() reads fd_ and wake_ without a lock, and from here on only the thread calls
  // the query.
  thread_ = std::thread([this] { run(); });
#endif
}

void NetworkWatch::poke() {
#ifdef __linux__
  if (wake_ < 0) return;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
#endif
}

void NetworkWatch::run() {
#ifdef __linux__
  char buf[8192];
  while (!stop_) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (stop_) break;
    // The messages only say that something changed: drain them and ask once for the lot. An overrun
    // (ENOBUFS) lost some, which asking again covers too.
    while (::recv(fd_, buf, sizeof buf, MSG_DONTWAIT) > 0 || errno == ENOBUFS) {
    }
    uint64_t count = 0;
    // Resets the eventfd counter, or the next poll() would return at once. Three pokes before this
    // read leave 3 and cost one query; a poke during the query wakes the next round.
    [[maybe_unused]] ssize_t n = ::read(wake_, &count, sizeof count);
    up_.store(query_(), std::memory_order_release);
    {
      // Counted after the flag is stored, so whoever awaitAnswer() releases reads the new answer.
      std::lock_guard<std::mutex> lock(mutex_);
      ++answers_;
    }
    answered_.notify_all();
  }
#endif
}

uint64_t NetworkWatch::answers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_;
}

bool NetworkWatch::awaitAnswer(uint64_t seen, std::chrono::milliseconds bound) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Take `seen` from answers() before poking: with 4 seen, the fifth answer ends the wait, even if
  // it came before this call.
  return answered_.wait_for(lock, bound, [&] { return answers_ > seen; });
}

}  // namespace eng
