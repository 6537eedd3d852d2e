// The stages of one run of the game, in the order runGame() goes through them: what the command
// line names is read, the screen and the sound device open, the runtime and its services are made,
// then the frame loop runs (with the grown-up gate beside it) and writes what the run was asked for.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "main/Robot.h"
#include "main/Runner.h"
#include "main/Runtime.h"
#include "main/Script.h"
#include "platform/ads/HouseAds.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Drawer.h"
#include "platform/sdl/GrownUpGate.h"
#include "platform/sdl/GrownUpGateView.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/OverlayPainter.h"
#include "platform/sdl/ParentsCorner.h"
#include "platform/sdl/ParentsCornerView.h"
#include "platform/sdl/PointerQueue.h"
#include "platform/sdl/RestScreen.h"
#include "platform/sdl/RestScreenView.h"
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

/// Real time in milliseconds since the Unix epoch, as the run counts it (RunOptions::clock).
using RealClock = std::function<int64_t()>;

/// What a grown-up is asked to allow: a link that leaves the game, a message the world held back
/// (quitting, the privacy notice's tick), the parents' corner, or playing on after the reminder.
struct GateAsk {
  enum class Kind { Link, Message, Corner, PlayOn };
  Kind kind = Kind::Link;
  std::string link;
  eng::Ref<eng::GameObject> receiver;
  std::string method;
  eng::Arg arg;
  /// For the log: "opening URL", "sending QuitGame", "opening the parents' corner", "playing on".
  std::string what() const;
  /// For the grown-up, under the gate's title.
  std::string hint() const;
};

/// The message the parents' corner control of "Home" sends; the runner takes it.
inline constexpr const char* kCornerMessage = "OpenParentsCorner";

/// The grown-up gate between the world and whatever a child must not do alone. While it is up the
/// world stands still and every pointer event and back key is the gate's; the web client keeps
/// polling. A wrong answer makes it rest, by the real clock, across closing, reopening and restarts.
/// A picture of the grown-ups' overlays, loaded at its first use; one that cannot be had is said once
/// and not asked for again, frame after frame.
class OverlayPicture {
 public:
  explicit OverlayPicture(std::string path) : path_(std::move(path)) {}
  /// The drawer's texture, or null. `who` starts the log line ("Grown-up gate").
  SDL_Texture* get(Runtime& rt, eng::sdl::SceneDrawer& drawer, const char* who);

 private:
  std::string path_;
  eng::TexturePtr texture_;
  bool tried_ = false;
};

class GateStage {
 public:
  /// `holdSound` is called whenever the gate opens or closes, so the runner can hold the sound.
  GateStage(const RunOptions& opt, Runtime& rt, eng::sdl::OverlayPainter* painter, eng::sdl::SceneDrawer& drawer,
            RealClock clock, std::function<void()> holdSound);
  ~GateStage();

  bool on() const { return on_; }
  bool showing() const { return gate_.showing(); }
  /// Asks a grown-up; with the gate off it is granted at once. `input` is the pointer as it is now:
  /// the release of a press already down is the gate's.
  void ask(GateAsk ask, const eng::InputState& input);
  /// After a world step: shows the gate for what that step held back or asked to open.
  void openIfAsked();
  /// A frame the gate holds: its input, its answer, and the web client's poll.
  void frame(float dt, eng::sdl::PointerQueue& queue);
  void draw(eng::Vec2 screenSize);

  /// What a grown-up allowed that is neither a link nor a message (the corner, playing on), with the
  /// pointer as it is then.
  std::function<void(const GateAsk&, const eng::InputState&)> onGranted;

 private:
  bool hold(eng::GameObject& receiver, const std::string& method, const eng::Arg& arg);
  void grant(const GateAsk& ask, const eng::InputState& input);
  void keepRest();

  Runtime& rt_;
  eng::sdl::SceneDrawer& drawer_;
  RealClock clock_;
  std::function<void()> holdSound_;
  bool on_ = false;
  eng::sdl::GrownUpGate gate_;
  std::unique_ptr<eng::sdl::GrownUpGateView> view_;
  OverlayPicture restPicture_{"art/puppy_sleepy.svg"};
  std::optional<GateAsk> pending_;  // held back in this world step
  GateAsk asked_;                   // what the gate shown is for
  eng::InputState input_;           // the pointer while the gate has it
  int savedWrong_ = 0;
  int64_t savedRestUntil_ = 0;
};

/// The parents' corner and the play-time reminder's resting screen, over the game like the gate:
/// while either is up the world stands still and the pointer and back key are theirs.
class CornerStage {
 public:
  CornerStage(Runtime& rt, eng::sdl::MixerAudio* mixer, eng::sdl::OverlayPainter* painter,
              eng::sdl::SceneDrawer& drawer, GateStage& gate, RealClock clock, std::function<void()> holdSound);
  ~CornerStage();

  /// The corner or the resting screen is up.
  bool showing() const;
  /// After a world step: counts play time and puts up the resting screen when it is due.
  void afterStep();
  /// A frame in which the world did not step (held by any overlay, or in the background): not play time.
  void held() { lastPlay_.reset(); }
  /// A frame the corner or the resting screen holds.
  void frame(float dt, eng::sdl::PointerQueue& queue);
  void draw(eng::Vec2 screenSize);

  /// What the gate let through for the corner: open it, or end the rest.
  void granted(const GateAsk& ask, const eng::InputState& input);

 private:
  void open(const eng::InputState& input);
  void apply();
  void save(const eng::sdl::CornerSettings& before);
  void startAgain();

  Runtime& rt_;
  eng::sdl::MixerAudio* mixer_;
  eng::sdl::SceneDrawer& drawer_;
  GateStage& gate_;
  RealClock clock_;
  std::function<void()> holdSound_;
  eng::sdl::CornerSettings settings_;
  std::unique_ptr<eng::sdl::ParentsCorner> corner_;
  std::unique_ptr<eng::sdl::ParentsCornerView> cornerView_;
  eng::sdl::RestScreen rest_;
  std::unique_ptr<eng::sdl::RestScreenView> restView_;
  OverlayPicture yawn_{"art/puppy_yawn.svg"}, doze_{"art/puppy_sleepy.svg"};
  eng::InputState input_;
  std::optional<int64_t> lastPlay_;
  int64_t played_ = 0;
};

/// The voice languages the game has ("assets/voice/<code>.txt"), packed as VoiceLanguage stores them.
std::vector<int> voiceLanguages(const eng::FileAssetStore& assets);

/// Steps, draws and paces frames until the game quits, the window closes or --frames is reached,
/// then writes the last screenshot and the scene dump. Returns the run's exit code.
int runFrames(const RunOptions& opt, Screen& screen, Runtime& rt, eng::ads::HouseAds& houseAds,
              std::optional<ScriptPlayer>& script);

}  // namespace game
