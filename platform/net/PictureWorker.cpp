#include "platform/net/PictureWorker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdl/Images.h"

namespace eng::net {

using SteadyClock = std::chrono::steady_clock;

struct PictureWorker::Budget {
  explicit Budget(size_t limit) : limit(limit) {}
  const size_t limit;
  std::atomic<size_t> used{0};
};

namespace {

/// A part of the budget, given back when it is let go (on whichever thread lets go of the last owner).
class Share {
 public:
  Share() = default;
  Share(std::shared_ptr<PictureWorker::Budget> budget, size_t bytes);
  Share(Share&& other) noexcept : budget_(std::move(other.budget_)), bytes_(std::exchange(other.bytes_, 0)) {}
  Share& operator=(Share&& other) noexcept {
    release();
    budget_ = std::move(other.budget_);
    bytes_ = std::exchange(other.bytes_, 0);
    return *this;
  }
  ~Share() { release(); }
  /// Keeps `bytes` of what it holds (a decode that came out smaller than it was counted).
  void shrinkTo(size_t bytes);

 private:
  void release();
  std::shared_ptr<PictureWorker::Budget> budget_;
  size_t bytes_ = 0;
};

// Whole MiB, or KiB below one, rounded up.
std::string amount(size_t bytes) {
  if (bytes < (size_t{1} << 20)) return std::to_string((bytes + 1023) >> 10) + " KiB";
  return std::to_string((bytes + (size_t{1} << 20) - 1) >> 20) + " MiB";
}

}  // namespace

struct PictureWorker::Job {
  std::string bytes;
  PictureLimits limits;
  Share share;  // the budget this decode and its texture take
  // Written by the worker before `decoded` is set; read by the game thread only after.
  PictureResult result;
  std::atomic<bool> decoded{false};
  std::atomic<bool> begun{false};  // set by the worker as it takes the job
  // Game thread only.
  std::optional<SteadyClock::time_point> seenBegun;  // when a poll first found it begun
  bool done = false;
  TexturePtr texture;
  std::string error;
};

/// One worker thread and its queue. Shared with the thread, so an abandoned lane outlives the
/// worker that left it.
struct PictureWorker::Lane {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<JobPtr> queue;
  JobPtr current;
  bool quit = false;
  std::thread thread;
};

namespace {

Share::Share(std::shared_ptr<PictureWorker::Budget> budget, size_t bytes) : budget_(std::move(budget)), bytes_(bytes) {
  budget_->used.fetch_add(bytes_, std::memory_order_relaxed);
}

void Share::shrinkTo(size_t bytes) {
  if (!budget_ || bytes >= bytes_) return;
  budget_->used.fetch_sub(bytes_ - bytes, std::memory_order_relaxed);
  bytes_ = bytes;
}

void Share::release() {
  if (budget_) budget_->used.fetch_sub(bytes_, std::memory_order_relaxed);
  budget_.reset();
  bytes_ = 0;
}

/// `texture`, owning `share` as well: the budget gets its bytes back when the last copy goes.
TexturePtr holdingShare(TexturePtr texture, Share share) {
  struct Held {
    TexturePtr texture;
    Share share;
  };
  auto held = std::make_shared<Held>(Held{std::move(texture), std::move(share)});
  return TexturePtr(held, held->texture.get());
}

}  // namespace

PictureWorker::PictureWorker(std::chrono::milliseconds timeout, int maxAbandoned, size_t memoryBudget)
    : timeout_(timeout), maxAbandoned_(maxAbandoned), budget_(std::make_shared<Budget>(memoryBudget)) {}

size_t PictureWorker::memoryInUse() const { return budget_->used.load(std::memory_order_relaxed); }

PictureWorker::~PictureWorker() {
  if (!lane_) return;
  bool busy;
  {
    std::lock_guard<std::mutex> lock(lane_->mutex);
    lane_->quit = true;
    lane_->queue.clear();
    busy = lane_->current != nullptr;
  }
  lane_->wake.notify_all();
  // An idle worker ends at once; a busy one may be stuck in a decoder, and waiting on it could
  // hang the exit.
  if (busy) {
    lane_->thread.detach();
  } else {
    lane_->thread.join();
  }
}

void PictureWorker::startLane() {
  lane_ = std::make_shared<Lane>();
  lane_->thread = std::thread(
      [](std::shared_ptr<Lane> lane) {
        struct ThreadEnd {
          ~ThreadEnd() { endDecoderThread(); }
        } threadEnd;
        for (;;) {
          JobPtr job;
          {
            std::unique_lock<std::mutex> lock(lane->mutex);
            lane->wake.wait(lock, [&] { return lane->quit || !lane->queue.empty(); });
            if (lane->quit) return;
            job = std::move(lane->queue.front());
            lane->queue.pop_front();
            lane->current = job;
          }
          job->begun.store(true, std::memory_order_release);
          PictureResult r = decodePicture(job->bytes.data(), job->bytes.size(), job->limits);
          job->result = std::move(r);
          job->decoded.store(true, std::memory_order_release);
          std::lock_guard<std::mutex> lock(lane->mutex);
          if (lane->current == job) lane->current.reset();
          if (lane->quit) return;
        }
      },
      lane_);
}

PictureWorker::JobPtr PictureWorker::submit(std::string bytes, const PictureLimits& limits) {
  auto job = std::make_shared<Job>();
  job->limits = limits;
  if (stopped()) {
    job->done = true;
    job->error = "picture decoding stopped for this run";
    return job;
  }
  // Counted before the decoder allocates anything: the size it will decode to, which the check before
  // has bounded.
  const PictureSize size = decodedPictureSize(bytes.data(), bytes.size(), limits);
  const size_t need = static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4;
  const size_t used = memoryInUse();
  if (used + need > budget_->limit) {
    job->done = true;
    job->error = "pictures in memory over their budget (" + std::to_string(size.width) + "x" +
                 std::to_string(size.height) + " needs " + amount(need) + ", " + amount(used) + " of " +
                 amount(budget_->limit) + " in use)";
    jobs_.push_back(job);  // reported by the next poll, as every other result
    return job;
  }
  job->share = Share(budget_, need);
  job->bytes = std::move(bytes);
  if (!lane_) {
    initPictureDecoders();
    startLane();
  }
  {
    std::lock_guard<std::mutex> lock(lane_->mutex);
    lane_->queue.push_back(job);
  }
  lane_->wake.notify_one();
  jobs_.push_back(job);
  return job;
}

void PictureWorker::drop(const JobPtr& job) {
  if (!job) return;
  std::erase(jobs_, job);
  if (!lane_) return;
  std::lock_guard<std::mutex> lock(lane_->mutex);
  std::erase(lane_->queue, job);
}

void PictureWorker::abandonLane() {
  ++abandoned_;
  std::deque<JobPtr> waiting;
  {
    std::lock_guard<std::mutex> lock(lane_->mutex);
    lane_->quit = true;
    waiting.swap(lane_->queue);
  }
  lane_->thread.detach();
  lane_.reset();
  if (stopped()) {
    Log::line("net: " + std::to_string(abandoned_) + " picture decodes ran past their time; no more pictures this run");
    for (auto& job : waiting) {
      job->done = true;
      job->error = "picture decoding stopped for this run";
    }
    return;
  }
  // A fresh worker takes over the queue.
  startLane();
  {
    std::lock_guard<std::mutex> lock(lane_->mutex);
    lane_->queue = std::move(waiting);
  }
  lane_->wake.notify_one();
}

SteadyClock::time_point PictureWorker::now() const { return clock_ ? clock_() : SteadyClock::now(); }

std::vector<PictureWorker::JobPtr> PictureWorker::poll() {
  std::vector<JobPtr> finished;
  const SteadyClock::time_point now = this->now();
  for (auto& job : jobs_) {
    if (job->done) continue;
    if (job->decoded.load(std::memory_order_acquire)) {
      job->done = true;
      if (TexturePtr& t = job->result.texture) {
        job->share.shrinkTo(static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4);
        job->texture = holdingShare(std::move(t), std::move(job->share));
      }
      job->error = std::move(job->result.error);
      job->bytes.clear();
      job->bytes.shrink_to_fit();
      continue;
    }
    if (!job->seenBegun && job->begun.load(std::memory_order_acquire)) job->seenBegun = now;
    if (job->seenBegun && now - *job->seenBegun > timeout_) {
      job->done = true;
      job->error = "picture took too long to decode";
      // Only the worker stuck on this job is left behind; a job that a worker took just before it was
      // abandoned ends the same way, but the fresh worker goes on.
      bool stuckHere = false;
      if (lane_) {
        std::lock_guard<std::mutex> lock(lane_->mutex);
        stuckHere = lane_->current == job;
      }
      if (stuckHere) abandonLane();
    }
  }
  // Jobs failed by a stop are done too.
  for (auto& job : jobs_) {
    if (job->done) finished.push_back(job);
  }
  std::erase_if(jobs_, [](const JobPtr& j) { return j->done; });
  return finished;
}

bool PictureWorker::done(const Job& job) { return job.done; }
TexturePtr PictureWorker::texture(const Job& job) { return job.texture; }
const std::string& PictureWorker::error(const Job& job) { return job.error; }

}  // namespace eng::net
