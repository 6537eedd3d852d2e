// The plays an audio backend is asked for, as a test reads them: the game itself keeps none.
#pragma once
#include <vector>

#include "platform/core/World.h"

namespace test {

/// Listens to `backend` from its making to its end and keeps every play in order.
class PlayLog final : public eng::PlayListener {
 public:
  explicit PlayLog(eng::AudioBackend& backend) : backend_(&backend) { backend_->setPlayListener(this); }
  ~PlayLog() override { stop(); }
  PlayLog(const PlayLog&) = delete;
  PlayLog& operator=(const PlayLog&) = delete;

  void played(const eng::PlayRecord& play) override { plays_.push_back(play); }
  const std::vector<eng::PlayRecord>& plays() const { return plays_; }
  void clear() { plays_.clear(); }
  /// Stops listening; call it before the backend goes, when the backend goes first.
  void stop() {
    if (backend_) backend_->setPlayListener(nullptr);
    backend_ = nullptr;
  }

 private:
  eng::AudioBackend* backend_;
  std::vector<eng::PlayRecord> plays_;
};

}  // namespace test
