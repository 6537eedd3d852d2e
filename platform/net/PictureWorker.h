// Decodes downloaded pictures on a worker thread so that the frame never waits on a decoder.
// Game thread only (apart from the worker itself); polled once a frame by the web client.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/net/PictureLimits.h"

namespace eng::net {

class PictureWorker {
 public:
  /// What a decode's time is measured on: the steady clock, or the game's time in a test.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  /// The decoded pictures one worker may hold at once, in bytes: three of the largest pictures the limits
  /// let through (2048 x 2048), or a whole-screen advert on the biggest tablet with room to spare.
  static constexpr size_t kMemoryBudget = size_t{48} << 20;

  /// A decode that runs longer than `timeout` is abandoned. A thread stuck inside a decoder
  /// cannot be stopped, only left behind; after `maxAbandoned` of them every further picture of
  /// the run is refused rather than leaving more threads behind. Decoded pictures count against
  /// `memoryBudget` (width x height x 4 bytes) from the moment their decode is taken until the last
  /// copy of their texture is let go; a picture that would pass it is refused.
  PictureWorker(std::chrono::milliseconds timeout, int maxAbandoned, size_t memoryBudget = kMemoryBudget);
  /// Stops the worker. A decode still running is left to finish on its own, its result unused.
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  struct Job;
  using JobPtr = std::shared_ptr<Job>;
  /// The memory budget, shared with the jobs and textures that hold a part of it.
  struct Budget;

  /// Queues the bytes for decoding (checked already). The job is done once poll() says so.
  JobPtr submit(std::string bytes, const PictureLimits& limits);
  /// Takes the job out of the queue, or leaves its running decode to be ignored.
  void drop(const JobPtr& job);
  /// Finishes decoded jobs and abandons overdue ones; returns the jobs that became done. A decode's
  /// time runs from the first poll that finds it begun.
  std::vector<JobPtr> poll();
  /// Measures decodes on `clock` from now on (empty: the steady clock). Read on the game thread only.
  void setClock(Clock clock) { clock_ = std::move(clock); }

  static bool done(const Job& job);
  /// The texture of a done job; null when it failed (error() says why).
  static TexturePtr texture(const Job& job);
  static const std::string& error(const Job& job);

  /// Jobs queued or decoding.
  size_t pending() const { return jobs_.size(); }
  /// Bytes of the budget taken now: decodes under way and the textures still held.
  size_t memoryInUse() const;
  int abandoned() const { return abandoned_; }
  /// True once maxAbandoned decodes have been left behind.
  bool stopped() const { return abandoned_ >= maxAbandoned_; }

 private:
  struct Lane;
  void startLane();
  void abandonLane();

  std::chrono::steady_clock::time_point now() const;

  std::chrono::milliseconds timeout_;
  int maxAbandoned_;
  Clock clock_;
  int abandoned_ = 0;
  std::shared_ptr<Budget> budget_;  // shared with the jobs and textures that hold a part of it
  std::shared_ptr<Lane> lane_;
  std::vector<JobPtr> jobs_;  // in submission order
};

}  // namespace eng::net
