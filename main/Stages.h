// The stages of one run of the game, in the order runGame() goes through them: what the command
// line names is read, the screen and the sound device open, the runtime and its services are made,
// then the frame loop runs (with the grown-up gate beside it) and writes what the run was asked for.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "main/Runner.h"
#include "main/Runtime.h"
#include "main/Script.h"
#include "platform/ads/HouseAds.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Drawer.h"
#include "platform/sdl/GrownUpGate.h"
#include "platform/sdl/GrownUpGateView.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/PointerQueue.h"
#include "platform/sdl/Session.h"

namespace game {

/// The files a run reads before anything starts. A bad one stops the run with exit code 2.
struct RunInputs {
  std::optional<ScriptPlayer> script;
  std::string caBundle;  // the PEM bytes of --ca-bundle, empty for the system's
  /// 0, or the exit code after the reason went to standard error.
  int read(const RunOptions& opt);
};

/// SDL, the window (headless: the offscreen one), its drawer and the sound device, for the whole run.
/// Made before the runtime and destroyed after it, so the world's textures and sounds go first.
struct Screen {
  std::unique_ptr<eng::sdl::Session> sdl;
  eng::sdl::Display display;
  std::unique_ptr<eng::sdl::MixerAudio> mixer;  // null: the game runs silent
  std::unique_ptr<eng::sdl::SceneDrawer> drawer;
  /// 0, or the exit code after the reason went to standard error.
  int open(const RunOptions& opt);
};

/// The game's runtime with the run's services: preference folder, server, CA bundle, start scene,
/// seed, sound, screen size and the house ads (returned through `houseAds`, owned by the runtime).
std::unique_ptr<Runtime> makeRuntime(const RunOptions& opt, Screen& screen, std::string caBundle,
                                     eng::ads::HouseAds*& houseAds);

/// The grown-up gate between the world and anything that leaves the game. While it is up the world
/// stands still and every pointer event and back key is the gate's; the web client keeps polling.
class GateStage {
 public:
  /// `holdSound` is called whenever the gate opens or closes, so the runner can hold the sound.
  GateStage(const RunOptions& opt, Runtime& rt, SDL_Renderer* renderer, std::function<void()> holdSound);

  bool on() const { return on_; }
  bool showing() const { return gate_.showing(); }
  /// After a world step: shows the gate for a link asked for in that step.
  void openIfAsked();
  /// A frame the gate holds: its input, its answer, and the web client's poll.
  void frame(float dt, eng::sdl::PointerQueue& queue);
  void draw(eng::Vec2 screenSize);

  /// Frames and seconds the world stood still for the gate (scripts count them too).
  uint64_t frames() const { return frames_; }
  double time() const { return time_; }

 private:
  Runtime& rt_;
  std::function<void()> holdSound_;
  bool on_ = false;
  eng::sdl::GrownUpGate gate_;
  std::unique_ptr<eng::sdl::GrownUpGateView> view_;
  eng::InputState input_;  // the pointer while the gate has it
  uint64_t frames_ = 0;
  double time_ = 0;
};

/// Steps, draws and paces frames until the game quits, the window closes or --frames is reached,
/// then writes the last screenshot and the scene dump. Returns the run's exit code.
int runFrames(const RunOptions& opt, Screen& screen, Runtime& rt, eng::ads::HouseAds& houseAds,
              std::optional<ScriptPlayer>& script);

}  // namespace game
