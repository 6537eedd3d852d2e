// The parents' corner and the play-time reminder in the runner: the corner's settings go to the
// preference store and the mixer; the reminder counts real time while the world plays and puts the
// resting screen over the game when it is due (docs/running.md, docs/preferences.md).
#include <algorithm>
#include <filesystem>
#include <set>

#include "audio/Sound.h"
#include "main/GrownUpKeys.h"
#include "main/Stages.h"
#include "platform/core/Log.h"

namespace game {

namespace {

using eng::sdl::CornerSettings;
using eng::sdl::ParentsCorner;

using namespace keys;
// Starting again keeps these: the privacy notice, the sound switch, the corner's settings and the gate's rest.
const std::set<std::string> kKeptByStartAgain = {"PrivacyFrame", "IsSound",         kMusicOff,
                                                 kEffectsOff,    kVoiceOff,         kVoiceLanguage,
                                                 kPlayReminder,  kGateWrongAnswers, kGateRestUntil};

CornerSettings readSettings(eng::PrefStore& prefs) {
  CornerSettings s;
  s.musicOff = prefs.getInt(kMusicOff) == 1;
  s.effectsOff = prefs.getInt(kEffectsOff) == 1;
  s.voiceOff = prefs.getInt(kVoiceOff) == 1;
  s.voiceLanguage = prefs.getInt(kVoiceLanguage);
  int minutes = prefs.getInt(kPlayReminder);
  // Only the corner's choices count; anything else written there is off.
  for (int choice : ParentsCorner::kReminders)
    if (minutes == choice) s.playReminder = minutes;
  return s;
}

std::string describe(const CornerSettings& s) {
  auto onOff = [](bool off) { return off ? "off" : "on"; };
  return std::string("music ") + onOff(s.musicOff) + ", effects " + onOff(s.effectsOff) + ", voice " +
         onOff(s.voiceOff) + ", language " + ParentsCorner::languageName(s.voiceLanguage) + ", reminder " +
         (s.playReminder ? std::to_string(s.playReminder) + " min" : "off");
}

/// A text in the player's language (English when there is none in it), as the popups read it.
eng::sdl::CornerText readText(eng::FileAssetStore& assets, const std::string& path, const std::string& title) {
  std::string err;
  eng::TextAssetPtr t = assets.text(path, err);
  if (!t) {
    eng::Log::line("Parents' corner: cannot read " + path + ": " + err);
    return {title, {"This text is missing from the game's files."}};
  }
  return eng::sdl::CornerText::parse(t->text);
}

/// The music is what the "BG" object's Sound plays as its background; a voice clip lives under
/// sounds/voice/; every other sound is an effect.
eng::sdl::MixerAudio::Group groupOf(const eng::AudioSource& s) {
  using Group = eng::sdl::MixerAudio::Group;
  if (s.clip && s.clip->path.find("sounds/voice/") != std::string::npos) return Group::Voice;
  if (s.attached()) {
    auto* sound = eng::componentOf<Sound>(s.world().find("BG"));
    if (sound && sound->audioBG.get() == &s) return Group::Music;
  }
  return Group::Effects;
}

}  // namespace

std::vector<int> voiceLanguages(const eng::FileAssetStore& assets) {
  std::set<std::string> codes = {"en", "fr", "de", "es", "it", "nl", "pt"};
  for (const auto& root : assets.roots()) {
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root + "/voice", ec)) continue;
    for (const auto& e : std::filesystem::directory_iterator(root + "/voice", ec)) {
      std::string name = e.path().filename().string();
      if (name.size() == 6 && name.substr(2) == ".txt" && std::islower(static_cast<unsigned char>(name[0])) &&
          std::islower(static_cast<unsigned char>(name[1])))
        codes.insert(name.substr(0, 2));
    }
  }
  std::vector<int> found;
  for (const auto& c : codes)
    if (!assets.resolve("voice/" + c + ".txt").empty()) found.push_back(ParentsCorner::packLanguage(c[0], c[1]));
  return found;
}

CornerStage::CornerStage(Runtime& rt, eng::sdl::MixerAudio* mixer, eng::sdl::OverlayPainter* painter,
                         eng::sdl::SceneDrawer& drawer, GateStage& gate, RealClock clock,
                         std::function<void()> holdSound)
    : rt_(rt),
      mixer_(mixer),
      drawer_(drawer),
      gate_(gate),
      clock_(std::move(clock)),
      holdSound_(std::move(holdSound)),
      settings_(readSettings(*rt.prefs)) {
  if (mixer_) mixer_->setGroupOf(&groupOf);
  apply();
  gate_.onGranted = [this](const GateAsk& a, const eng::InputState& in) { granted(a, in); };
  if (!painter || !painter->ready()) return;
  corner_ =
      std::make_unique<ParentsCorner>(voiceLanguages(rt_.assets), readText(rt_.assets, "text/privacy.txt", "Privacy"),
                                      readText(rt_.assets, "text/terms.txt", "Terms of use"), GAME_VERSION);
  cornerView_ = std::make_unique<eng::sdl::ParentsCornerView>(*painter);
  restView_ = std::make_unique<eng::sdl::RestScreenView>(*painter);
}

CornerStage::~CornerStage() {
  gate_.onGranted = nullptr;
  if (mixer_) mixer_->setGroupOf(nullptr);
}

bool CornerStage::showing() const { return (corner_ && corner_->showing()) || rest_.showing(); }

void CornerStage::apply() {
  if (!mixer_) return;
  using Group = eng::sdl::MixerAudio::Group;
  mixer_->setGroupVolume(Group::Music, settings_.musicOff ? 0.0f : 1.0f);
  mixer_->setGroupVolume(Group::Effects, settings_.effectsOff ? 0.0f : 1.0f);
  mixer_->setGroupVolume(Group::Voice, settings_.voiceOff ? 0.0f : 1.0f);
}

void CornerStage::save(const CornerSettings& before) {
  eng::PrefStore& prefs = *rt_.prefs;
  auto put = [&](const char* key, int was, int now) {
    if (was == now) return;
    prefs.setInt(key, now);
    eng::Log::line(std::string("Parents' corner: ") + key + " = " + std::to_string(now));
  };
  put(kMusicOff, before.musicOff, settings_.musicOff);
  put(kEffectsOff, before.effectsOff, settings_.effectsOff);
  put(kVoiceOff, before.voiceOff, settings_.voiceOff);
  put(kVoiceLanguage, before.voiceLanguage, settings_.voiceLanguage);
  put(kPlayReminder, before.playReminder, settings_.playReminder);
  // A new reminder counts from now.
  if (before.playReminder != settings_.playReminder) played_ = 0;
}

void CornerStage::startAgain() {
  eng::PrefStore& prefs = *rt_.prefs;
  int cleared = 0;
  // A key never written reads 0, so writing 0 is what every reader sees as new; each write is on
  // disk when it returns, so a kill midway leaves only some of the progress, never the kept keys.
  for (const auto& key : prefs.keys()) {
    if (kKeptByStartAgain.count(key) || prefs.getInt(key) == 0) continue;
    prefs.setInt(key, 0);
    ++cleared;
  }
  eng::Log::line("Parents' corner: start again, " + std::to_string(cleared) + " keys cleared");
  corner_->close();
  holdSound_();
  // The scene shows the cleared progress: it loads again as soon as the world steps.
  rt_.world.loadScene(rt_.world.sceneName());
}

void CornerStage::open(const eng::InputState& input) {
  if (!corner_) {
    eng::Log::line("Parents' corner: cannot be shown (no font)");
    return;
  }
  settings_ = readSettings(*rt_.prefs);
  corner_->show(settings_);
  input_ = input;  // a press still held (the tap that asked) ends here without acting
  eng::Log::line("Parents' corner: open (" + describe(settings_) + ")");
  holdSound_();
}

void CornerStage::granted(const GateAsk& a, const eng::InputState& input) {
  if (a.kind == GateAsk::Kind::Corner) {
    open(input);
  } else if (a.kind == GateAsk::Kind::PlayOn && rest_.showing()) {
    rest_.close();
    played_ = 0;
    eng::Log::line("Play-time reminder: a grown-up lets play go on");
    holdSound_();
  }
}

void CornerStage::afterStep() {
  int64_t now = clock_();
  if (lastPlay_) played_ += std::max<int64_t>(0, now - *lastPlay_);
  lastPlay_ = now;
  if (settings_.playReminder <= 0 || played_ < int64_t{settings_.playReminder} * 60000 || rest_.showing()) return;
  if (!restView_) return;  // nothing to show it with (no font): play goes on
  rest_.show();
  input_ = rt_.world.input();
  lastPlay_.reset();
  eng::Log::line("Play-time reminder: " + std::to_string(settings_.playReminder) + " minutes played, time for a rest");
  holdSound_();
}

void CornerStage::frame(float dt, eng::sdl::PointerQueue& queue) {
  queue.fill(input_);
  const eng::Vec2 screen = rt_.world.screenSize();
  if (rest_.showing()) {
    rest_.advance(dt);
    // Only a grown-up ends the rest; the back key does nothing here.
    if (rest_.pointer(input_.screenPos, input_.pressed, input_.released, screen))
      gate_.ask(GateAsk{GateAsk::Kind::PlayOn, {}, {}, {}, {}}, input_);
    return;
  }
  if (!corner_ || !corner_->showing()) return;
  CornerSettings before = corner_->settings();
  auto action = input_.back ? corner_->back() : ParentsCorner::Action::None;
  if (action == ParentsCorner::Action::None)
    action = corner_->pointer(input_.screenPos, input_.pressed, input_.down, input_.released, screen);
  switch (action) {
    case ParentsCorner::Action::Changed:
      settings_ = corner_->settings();
      save(before);
      apply();
      break;
    case ParentsCorner::Action::StartAgain:
      startAgain();
      break;
    case ParentsCorner::Action::Closed:
      eng::Log::line("Parents' corner: closed");
      holdSound_();
      break;
    case ParentsCorner::Action::None:
      break;
  }
}

void CornerStage::draw(eng::Vec2 screen) {
  if (rest_.showing() && restView_) {
    restView_->draw(rest_, screen, yawn_.get(rt_, drawer_, "Play-time reminder"),
                    doze_.get(rt_, drawer_, "Play-time reminder"));
  }
  if (corner_ && corner_->showing()) cornerView_->draw(*corner_, screen);
}

}  // namespace game
