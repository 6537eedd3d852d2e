// What only a grown-up may do, through the whole game headless with scripts: quitting from the quit
// dialog or any button whose message is QuitGame, acknowledging the privacy notice, the parents'
// corner (its settings across restarts and with a read-only store, starting again), the play-time
// reminder's resting screen, and the child robot. Real time is the test's own clock.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/Sound.h"
#include "main/Runner.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/ParentsCorner.h"
#include "platform/sdl/RestScreen.h"
#include "platform/sdl/Ttf.h"
#include "support/GateScript.h"
#include "support/Harness.h"
#include "support/Libraries.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

using eng::sdl::GrownUpGate;
using eng::sdl::ParentsCorner;
using test::kGateScreen;
using test::tapKey;
using test::tapScreen;
using test::typeAnswer;

constexpr int64_t kStart = 1'800'000'000'000;
constexpr uint32_t kSeed = 11;
const int kFirst = test::gateAnswers(kSeed, 1)[0];
constexpr int kEn = ParentsCorner::packLanguage('e', 'n');

/// A tap on a control of the corner (English is the only voice besides the device's).
std::string cornerTap(int frame, int control) {
  return tapScreen(frame, ParentsCorner::layout(kGateScreen, 2).controls[control].centre());
}

/// Taps on the corner's controls in turn, three frames apart from `frame`.
std::string cornerTaps(int frame, std::initializer_list<int> controls) {
  std::string script;
  for (int control : controls) script += cornerTap(frame, control), frame += 3;
  return script;
}

// The corner's control in "Home" springs for 0.2 s before it asks; the gate is up well before frame
// 25, and the corner opens with the release of OK in frame 35.
const std::string kOpenCorner = "frame 2 press -4.5 -2.55\nframe 3 release\n" + typeAnswer(25, kFirst);
constexpr int kCornerOpen = 36;

class GrownUps : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::makeTempDir();
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    fs::create_directories(dir + "/scenes");
    fs::create_directories(dir + "/voice");
    std::ofstream(dir + "/voice/en.txt") << "greeting Hello!\n";
    eng::Log::setEcho(false);
    eng::Log::setCapture(true);
    eng::Log::clear();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir + "/data", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  /// A headless run with the gate on; each frame is 1/60 s on the test's clock, plus `jumps`.
  game::RunOptions options(const std::string& scene, int frames, const std::string& script) {
    std::ofstream(dir + "/run.script") << script;
    game::RunOptions o;
    o.headless = true;
    o.mute = true;
    o.scene = scene;
    o.frames = frames;
    o.dataDir = dir + "/data";
    o.assetRoots = {dir};
    o.script = dir + "/run.script";
    o.grownUpGate = true;
    o.seed = kSeed;
    clock = kStart;
    jumpAfter = -1;
    o.clock = [this] { return clock; };
    return o;
  }
  /// Runs with `watch` after every frame; the clock moves on by a frame's time (and a jump) between.
  int run(game::RunOptions& o, const std::function<void(eng::World&, bool)>& watch = {}) {
    frame = 0;
    o.afterFrame = [&](eng::World& w, bool held) {
      ++frame;
      if (watch) watch(w, held);
      clock += 1000 / 60 + (jumpAfter == frame ? jump : 0);
    };
    return game::runGame(o);
  }
  void store(const std::map<std::string, int>& values) {
    eng::SqlitePrefStore s(dir + "/data");
    for (auto& [k, v] : values) s.setInt(k, v);
  }
  int stored(const std::string& key) { return eng::SqlitePrefStore(dir + "/data").getInt(key); }

  std::string dir;
  int64_t clock = kStart;
  int frame = 0;
  int jumpAfter = -1;
  int64_t jump = 0;
};

// ---- Quitting ----

struct QuitCase {
  const char* name;
  std::string scene;
  std::string script;
  int quitFrame;  // 0: the game does not quit
  bool gate = true;
};

/// A scene whose whole view is an authored menu button with the action QuitGame.
const char* kLeaveScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}]},
  {"name": "Leave", "components": [{"type": "BoxCollider2D", "size": [10, 6]},
    {"type": "ButtonControl", "MethodCallback": "QuitGame"}]}]})";

// The back key opens the quit dialog (offline: its small layout), and its leave button is pressed in frame 4.
const std::string kDialogLeave = "frame 2 back\nframe 4 press 1.25 -0.55\nframe 5 release\n";

class Quitting : public GrownUps, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(Quitting, OnlyAGrownUpsAnswerQuitsAndOtherwiseTheDialogStaysAsItWas) {
  const QuitCase& c = GetParam();
  std::ofstream(dir + "/scenes/Leave.json") << kLeaveScene;
  auto o = options(c.scene, 40, c.script);
  o.grownUpGate = c.gate;
  float timeScale = -1;
  bool paused = false, dialog = false, quit = false;
  ASSERT_EQ(run(o,
                [&](eng::World& w, bool) {
                  timeScale = w.timeScale();
                  paused = w.audioPaused();
                  auto* d = w.findPath("DialogQuit");
                  dialog = d && d->activeSelf();
                  quit = w.service<eng::GameDevice>()->quitRequested();
                }),
            0);
  EXPECT_EQ(quit, c.quitFrame != 0);
  if (c.quitFrame) {
    EXPECT_EQ(frame, c.quitFrame);  // the run ends with the frame that let it go
    EXPECT_EQ(timeScale, 1.0f);
    EXPECT_FALSE(paused);
    if (c.gate) {
      EXPECT_TRUE(eng::Log::contains("Grown-up gate: right answer, sending QuitGame"));
    }
    return;
  }
  EXPECT_EQ(frame, 40);
  EXPECT_TRUE(eng::Log::contains("Grown-up gate: closed without sending QuitGame"));
  if (c.scene == "Home") {
    EXPECT_TRUE(dialog);
    EXPECT_EQ(timeScale, 0.0f);
    EXPECT_TRUE(paused);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Quitting,
    ::testing::Values(
        QuitCase{"DialogPassed", "Home", kDialogLeave + typeAnswer(7, kFirst), 17},
        QuitCase{"DialogWrongAnswer", "Home",
                 kDialogLeave + typeAnswer(7, test::wrongAnswer(kFirst)) + tapKey(19, GrownUpGate::kClose), 0},
        QuitCase{"DialogClosed", "Home", kDialogLeave + tapKey(7, GrownUpGate::kClose), 0},
        QuitCase{"DialogBackKey", "Home", kDialogLeave + "frame 8 back\n", 0},
        // Any authored button with the action QuitGame asks too.
        QuitCase{"MenuButtonPassed", "Leave", "frame 2 press 0 0\nframe 3 release\n" + typeAnswer(5, kFirst), 15},
        QuitCase{"MenuButtonClosed", "Leave", "frame 2 press 0 0\nframe 3 release\n" + tapKey(5, GrownUpGate::kClose),
                 0},
        // Headless without --grown-up-gate the dialog's button quits at once.
        QuitCase{"GateOff", "Home", kDialogLeave, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The privacy notice ----

TEST_F(GrownUps, ThePrivacyNoticesTickAsksAGrownUpAndItsReadButtonDoesNot) {
  const eng::Vec2 tick{630, 548}, read{480, 548};  // the notice bar along the foot of "Home"
  struct Case {
    const char* name;
    std::string keys;
    int acknowledged;
  };
  const Case cases[] = {{"Passed", typeAnswer(5, kFirst), 1}, {"Closed", tapKey(5, GrownUpGate::kClose), 0}};
  for (const Case& c : cases) {
    eng::Log::clear();
    fs::remove_all(dir + "/data");
    auto o = options("Home", 30, tapScreen(2, tick) + c.keys);
    bool frameShown = false;
    ASSERT_EQ(run(o, [&](eng::World& w, bool) { frameShown = w.findPath("PolicyNotice/Frame")->activeSelf(); }), 0);
    EXPECT_TRUE(eng::Log::contains("Grown-up gate: asks before sending TriggerButtons 1")) << c.name;
    EXPECT_EQ(stored("PrivacyFrame"), c.acknowledged) << c.name;
    EXPECT_EQ(frameShown, c.acknowledged == 0) << c.name;
  }
  // Reading the notice is for anyone: its popup opens at once.
  eng::Log::clear();
  auto o = options("Home", 10, tapScreen(2, read));
  bool popup = false;
  ASSERT_EQ(run(o, [&](eng::World& w, bool) { popup = w.find("Privacy") != nullptr; }), 0);
  EXPECT_TRUE(popup);
  EXPECT_FALSE(eng::Log::contains("Grown-up gate: asks before sending TriggerButtons 0"));
}

// ---- The parents' corner ----

/// The mixer's group volumes (music, effects, voice) at the end of a frame.
std::vector<float> groupVolumes(eng::World& w) {
  auto& mixer = dynamic_cast<eng::sdl::MixerAudio&>(w.audio());
  using G = eng::sdl::MixerAudio::Group;
  return {mixer.groupVolume(G::Music), mixer.groupVolume(G::Effects), mixer.groupVolume(G::Voice)};
}

TEST_F(GrownUps, TheOverlaysHoldTheTextLibraryOnlyWhileTheyShow) {
  // Where dlclose() keeps libraries, what the run asks for shows in the count of holds.
  auto textMapped = [] {
    return test::kLibrariesUnload ? test::libraryMapped("libSDL2_ttf") : eng::sdl::TtfHold::holds() > 0;
  };
  auto o = options("Home", kCornerOpen + 12, kOpenCorner + cornerTap(kCornerOpen + 4, ParentsCorner::kClose));
  // Drawn every frame: the overlays write their text as they draw.
  o.screenshotEvery = 1;
  o.screenshotDir = dir + "/shots";
  fs::create_directories(o.screenshotDir);
  std::map<int, std::pair<bool, bool>> seen;  // frame: overlay up, text library in memory
  ASSERT_EQ(run(o, [&](eng::World&, bool held) { seen[frame] = {held, textMapped()}; }), 0);
  EXPECT_TRUE(eng::Log::contains("Parents' corner: closed"));
  EXPECT_EQ(seen[1], std::make_pair(false, false));  // "Home" shows no text
  EXPECT_EQ(seen[20], std::make_pair(true, true));   // the gate
  EXPECT_EQ(seen[kCornerOpen + 2], std::make_pair(true, true));
  EXPECT_EQ(seen[kCornerOpen + 10], std::make_pair(false, false));
}

TEST_F(GrownUps, EveryCornerSettingIsKeptAcrossARestartAndAppliedAtOnce) {
  using PC = ParentsCorner;
  // First run: everything off, the voice in English, a reminder after 20 minutes.
  auto o =
      options("Home", 60,
              kOpenCorner + cornerTaps(kCornerOpen + 2, {PC::kMusicOff, PC::kEffectsOff, PC::kVoiceOff,
                                                         PC::kLanguageFirst + 1, PC::kReminderFirst + 2, PC::kClose}));
  o.mute = false;
  std::vector<float> volumes;
  ASSERT_EQ(run(o, [&](eng::World& w, bool) { volumes = groupVolumes(w); }), 0);
  EXPECT_TRUE(
      eng::Log::contains("Parents' corner: open (music on, effects on, voice on, language Device, reminder off)"));
  EXPECT_TRUE(eng::Log::contains("Parents' corner: closed"));
  EXPECT_EQ(volumes, (std::vector<float>{0, 0, 0}));
  const std::map<std::string, int> off = {
      {"MusicOff", 1}, {"EffectsOff", 1}, {"VoiceOff", 1}, {"VoiceLanguage", kEn}, {"PlayReminder", 20}};
  for (auto& [key, value] : off) EXPECT_EQ(stored(key), value) << key;

  // After a restart the mixer starts as they say and the corner shows them; then all back on.
  eng::Log::clear();
  o = options("Home", 60,
              kOpenCorner + cornerTaps(kCornerOpen + 2, {PC::kMusicOn, PC::kEffectsOn, PC::kVoiceOn, PC::kLanguageFirst,
                                                         PC::kReminderFirst, PC::kClose}));
  o.mute = false;
  std::vector<float> first;
  ASSERT_EQ(run(o,
                [&](eng::World& w, bool) {
                  volumes = groupVolumes(w);
                  if (frame == 1) first = volumes;
                }),
            0);
  EXPECT_EQ(first, (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(eng::Log::contains(
      "Parents' corner: open (music off, effects off, voice off, language English, reminder 20 min)"));
  EXPECT_EQ(volumes, (std::vector<float>{1, 1, 1}));
  for (auto& [key, value] : off) EXPECT_EQ(stored(key), 0) << key;
}

// The music is what "BG" plays as its background: off, its channel plays at no volume; the game's
// own sound switch ("IsSound") is untouched either way.
TEST_F(GrownUps, MusicOffSilencesTheBackgroundMusicInTheMixer) {
  for (int musicOff : {0, 1}) {
    store({{"MusicOff", musicOff}});
    auto o = options("Splash", 320, "");  // the music starts as the splash hands over to "Home"
    o.mute = false;
    int volume = -1;
    ASSERT_EQ(run(o,
                  [&](eng::World& w, bool) {
                    auto* bg = w.find("BG");
                    auto* sound = bg ? bg->get<Sound>() : nullptr;
                    auto& mixer = dynamic_cast<eng::sdl::MixerAudio&>(w.audio());
                    if (sound && sound->audioBG && mixer.started(*sound->audioBG))
                      volume = Mix_Volume(mixer.channelOf(*sound->audioBG), -1);
                  }),
              0);
    EXPECT_EQ(volume == 0, musicOff == 1) << "MusicOff " << musicOff << ": volume " << volume;
    EXPECT_GE(volume, 0);
    EXPECT_EQ(stored("IsSound"), 0);
  }
}

TEST_F(GrownUps, WithAReadOnlyStoreTheCornerShowsItsSettingsAndChangesLastForTheRun) {
  using PC = ParentsCorner;
  const std::map<std::string, int> settings = {
      {"MusicOff", 1}, {"EffectsOff", 1}, {"VoiceOff", 1}, {"VoiceLanguage", kEn}, {"PlayReminder", 10}};
  store(settings);
  fs::permissions(dir + "/data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  auto o = options("Home", 60,
                   kOpenCorner + cornerTaps(kCornerOpen + 2, {PC::kMusicOn, PC::kEffectsOn, PC::kVoiceOn,
                                                              PC::kLanguageFirst, PC::kReminderFirst}));
  std::string out = test::asUnprivileged([&] {
    eng::Log::clear();
    std::string values;
    int status = run(o, [&](eng::World& w, bool) {
      values.clear();
      for (auto& [key, value] : settings) values += " " + std::to_string(w.service<eng::PrefStore>()->getInt(key));
    });
    std::string r = std::to_string(status) + values;
    for (const auto& l : eng::Log::lines()) r += "\n" + l;
    return r;
  });
  // It ran, and every setting changed for the run.
  EXPECT_EQ(out.substr(0, out.find('\n')), "0 0 0 0 0 0") << out;
  EXPECT_NE(out.find("cannot save"), std::string::npos) << out;
  EXPECT_NE(out.find("Parents' corner: open (music off, effects off, voice off, language English, reminder 10 min)"),
            std::string::npos)
      << out;
  for (auto& [key, value] : settings) EXPECT_NE(out.find("Parents' corner: " + key + " = 0"), std::string::npos) << key;
  // The file is as it was.
  fs::permissions(dir + "/data", fs::perms::owner_all, fs::perm_options::add);
  for (auto& [key, value] : settings) EXPECT_EQ(stored(key), value) << key;
}

TEST_F(GrownUps, StartingAgainAfterASecondYesClearsTheProgressAndKeepsTheRest) {
  using PC = ParentsCorner;
  const std::map<std::string, int> progress = {{"UnlockLevel3", 1}, {"UnlockLevel5", 1}, {"Scene", 5}, {"Hat", 2}};
  const std::map<std::string, int> kept = {{"PrivacyFrame", 1}, {"IsSound", 1}, {"MusicOff", 1}, {"PlayReminder", 20}};
  store(progress);
  store(kept);
  // Start again, then no; start again, then yes.
  auto o = options(
      "Home", 70,
      kOpenCorner + cornerTaps(kCornerOpen + 2, {PC::kStartAgain, PC::kConfirmNo, PC::kStartAgain, PC::kConfirmYes}));
  std::vector<bool> level3Open;  // per frame
  uint64_t levelsAtStart = 0, levels = 0;
  ASSERT_EQ(run(o,
                [&](eng::World& w, bool) {
                  auto* button = w.findPath("Levels/Level3");
                  level3Open.push_back(button && button->get<eng::Collider2D>()->enabled());
                  levels = w.find("Levels")->creationSeq();
                  if (frame == 1) levelsAtStart = levels;
                }),
            0);
  EXPECT_EQ(eng::Log::count("Parents' corner: start again, 4 keys cleared"), 1);
  for (auto& [key, value] : progress) EXPECT_EQ(stored(key), 0) << key;
  for (auto& [key, value] : kept) EXPECT_EQ(stored(key), value) << key;
  // "Home" loaded again and shows level 3 locked.
  EXPECT_NE(levels, levelsAtStart);
  EXPECT_TRUE(level3Open.front());
  EXPECT_FALSE(level3Open.back());
}

// ---- The play-time reminder ----

TEST_F(GrownUps, ThePlayTimeReminderRestsTheGameUntilAGrownUpLetsItGoOn) {
  store({{"PlayReminder", 10}});
  const eng::Vec2 grownUps = eng::sdl::RestScreen::layout(kGateScreen).grownUps.centre();
  std::string script = "frame 10 press 0 0\nframe 11 release\nframe 13 back\n" +    // the child: nothing happens
                       tapScreen(15, grownUps) + tapKey(20, GrownUpGate::kClose) +  // back to the rest
                       tapScreen(25, grownUps) + typeAnswer(30, test::gateAnswers(kSeed, 2)[1]);  // its second sum
  auto o = options("Home", 50, script);
  o.mute = false;
  jumpAfter = 5;  // ten minutes of play pass in frame 6
  jump = 10 * 60 * 1000;
  struct Seen {
    bool held;
    uint64_t worldFrame;
    bool soundHeld;
  };
  std::vector<Seen> seen;
  ASSERT_EQ(run(o,
                [&](eng::World& w, bool held) {
                  seen.push_back({held, w.frameCount(), dynamic_cast<eng::sdl::MixerAudio&>(w.audio()).held()});
                }),
            0);
  ASSERT_EQ(seen.size(), 50u);
  EXPECT_FALSE(seen[4].held);
  // Up from frame 6 to the release of OK in frame 40: the world stays at its frame 6, the sound held.
  for (int f = 6; f <= 39; ++f) {
    EXPECT_TRUE(seen[f - 1].held) << f;
    EXPECT_EQ(seen[f - 1].worldFrame, 6u) << f;
    EXPECT_TRUE(seen[f - 1].soundHeld) << f;
  }
  EXPECT_FALSE(seen[39].held);
  EXPECT_EQ(seen[49].worldFrame, 16u);
  EXPECT_FALSE(seen[49].soundHeld);
  EXPECT_EQ(eng::Log::count("Play-time reminder: 10 minutes played, time for a rest"), 1);
  EXPECT_EQ(eng::Log::count("Grown-up gate: closed without playing on"), 1);
  EXPECT_EQ(eng::Log::count("Play-time reminder: a grown-up lets play go on"), 1);

  // A new game counts from nothing.
  eng::Log::clear();
  o = options("Home", 30, "");
  ASSERT_EQ(run(o), 0);
  EXPECT_FALSE(eng::Log::contains("Play-time reminder: 10 minutes played, time for a rest"));
}

// ---- The child robot ----

/// Logs every press, release and back key the scene hears.
class MashProbe : public eng::Component {
 public:
  void onPointerDown() override { eng::Log::line("Mash: down"); }
  void onPointerUp() override { eng::Log::line("Mash: up"); }
  void onUpdate() override {
    if (world().input().back) eng::Log::line("Mash: back");
  }
};

}  // namespace

ENG_COMPONENT(MashProbe) {}

namespace {

TEST_F(GrownUps, TheRobotMashesAllOverTheSameWayForTheSameSeed) {
  std::ofstream(dir + "/scenes/Mash.json") << R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}]},
    {"name": "Probe", "components": [{"type": "BoxCollider2D", "size": [10, 6]}, {"type": "MashProbe"}]}]})";
  std::vector<std::vector<std::string>> logs;
  for (int i = 0; i < 2; ++i) {
    eng::Log::clear();
    auto o = options("Mash", 1800, "");
    o.script.clear();
    o.robot = 4;
    ASSERT_EQ(run(o), 0);
    logs.push_back(eng::Log::lines());
  }
  // Thirty seconds at about four events a second: presses and releases in pairs, and back keys.
  int downs = eng::Log::count("Mash: down"), ups = eng::Log::count("Mash: up"), backs = eng::Log::count("Mash: back");
  EXPECT_GT(downs, 35);
  EXPECT_LE(std::abs(downs - ups), 1);
  EXPECT_GE(backs, 1);
  EXPECT_GT(downs * 2 + backs, 100);
  EXPECT_LT(downs * 2 + backs, 140);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
