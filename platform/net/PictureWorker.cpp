#include "platform/net/PictureWorker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/sdl/Images.h"

namespace eng::net {

using SteadyClock = std::chrono::steady_clock;

struct PictureWorker::Job {
  std::string bytes;
  PictureLimits limits;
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

PictureWorker::PictureWorker(std::chrono::milliseconds timeout, int maxAbandoned)
    : timeout_(timeout), maxAbandoned_(maxAbandoned) {}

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
      job->texture = std::move(job->result.texture);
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
