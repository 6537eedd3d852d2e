// The grown-up gate in the runner: links asked for in a frame wait for it; while it is up the world
// stands still (docs/running.md).
#include <random>

#include "main/Stages.h"
#include "platform/core/Log.h"

namespace game {

GateStage::GateStage(const RunOptions& opt, Runtime& rt, SDL_Renderer* renderer, std::function<void()> holdSound)
    : rt_(rt),
      holdSound_(std::move(holdSound)),
      on_(opt.grownUpGate.value_or(!opt.headless)),
      gate_(opt.seed >= 0 ? static_cast<uint32_t>(opt.seed) : std::random_device{}()) {
  rt_.device.setLinkGate(on_);
  if (!on_) return;
  auto roots = opt.assetRoots;
  for (auto& root : Runtime::defaultAssetRoots()) roots.push_back(root);
  view_ = std::make_unique<eng::sdl::GrownUpGateView>(renderer, eng::sdl::GrownUpGateView::fontFiles(roots));
  if (!view_->ready()) eng::Log::line("Grown-up gate: " + view_->error() + "; links stay closed");
}

void GateStage::openIfAsked() {
  auto link = rt_.device.takeGatedLink();
  if (!link) return;
  if (!view_ || !view_->ready()) {
    eng::Log::line("Grown-up gate: cannot be shown, not opening " + *link);
    return;
  }
  gate_.show(*link);
  input_ = rt_.world.input();  // the press that opened it is still held: its release is the gate's
  eng::Log::line("Grown-up gate: asks before opening " + *link);
  holdSound_();
}

void GateStage::frame(float dt, eng::sdl::PointerQueue& queue) {
  queue.fill(input_);
  if (input_.back) gate_.back();
  gate_.pointer(input_.screenPos, input_.pressed, input_.released, rt_.world.screenSize());
  rt_.http.poll();  // requests go on while the world stands still, so none times out meanwhile
  ++frames_;
  time_ += dt;
  if (gate_.showing()) return;
  if (gate_.answeredRight()) {
    eng::Log::line("Grown-up gate: right answer, opening " + gate_.link());
    rt_.device.handOn(gate_.link());
  } else {
    eng::Log::line("Grown-up gate: closed without opening " + gate_.link());
  }
  holdSound_();
}

void GateStage::draw(eng::Vec2 screenSize) {
  if (gate_.showing() && view_) view_->draw(gate_, screenSize);
}

}  // namespace game
