#include "main/VoiceClips.h"

#include <algorithm>
#include <sstream>

#include "main/GrownUpKeys.h"
#include "platform/core/Log.h"
#include "platform/sdl/Locale.h"

namespace game {

namespace {

const std::string kPrefix = "sounds/voice/";
const std::string kSuffix = ".wav";

bool isCode(const std::string& s) {
  return s.size() == 2 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

/// The key of a spoken line's path ("sounds/voice/en/KEY.wav"), or "" when it is none.
std::string lineKey(const std::string& path) {
  if (!path.starts_with(kPrefix) || !path.ends_with(kSuffix)) return "";
  std::string rest = path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size());
  if (rest.size() < 4 || rest[2] != '/' || !isCode(rest.substr(0, 2))) return "";
  std::string key = rest.substr(3);
  return key.find('/') == std::string::npos ? key : "";
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

int packLanguage(const std::string& code) { return isCode(code) ? code[0] * 256 + code[1] : 0; }

std::string unpackLanguage(int packed) {
  if (packed <= 0 || packed > 0xffff) return "";
  std::string code{static_cast<char>(packed / 256), static_cast<char>(packed % 256)};
  return isCode(code) ? code : "";
}

std::vector<std::string> systemLanguages() {
  // The voice's folders and VoiceLanguage name two-letter codes only.
  std::vector<std::string> out = eng::sdl::preferredLanguages("");
  std::erase_if(out, [](const std::string& code) { return !isCode(code); });
  return out;
}

VoiceClips::VoiceClips(eng::FileAssetStore& assets, eng::PrefStore& prefs, Languages languages)
    : assets_(assets), prefs_(prefs), languages_(std::move(languages)) {}

std::vector<std::string> VoiceClips::chosen() {
  if (prefs_.getInt(keys::kVoiceOff) == 1) return {};
  std::string set = unpackLanguage(prefs_.getInt(keys::kVoiceLanguage));
  if (!set.empty()) return {set};
  std::vector<std::string> system = languages_ ? languages_() : std::vector<std::string>{};
  // A system that names no language gets the game's own.
  return system.empty() ? std::vector<std::string>{"en"} : system;
}

std::string VoiceClips::soundPath(const std::string& path) {
  std::string key = lineKey(path);
  if (key.empty()) return path;
  std::vector<std::string> langs = chosen();
  for (auto& lang : langs) {
    std::string clip = kPrefix + lang + "/" + key + kSuffix;
    if (!assets_.resolve(clip).empty()) return clip;
  }
  auto tone = tones().find(key);
  if (tone == tones().end()) return path;  // no such line: the load fails and names it
  // One line for each choice that falls back, not one for each of its lines.
  std::string choice;
  for (auto& lang : langs) choice += (choice.empty() ? "" : ", ") + lang;
  if (choice.empty()) choice = "off";
  if (choice != told_) {
    told_ = choice;
    eng::Log::line(langs.empty() ? "Voice: off (VoiceOff); spoken lines play their tones"
                                 : "Voice: no voice for " + choice + "; spoken lines play their tones");
  }
  return "sounds/" + tone->second + ".wav";
}

const std::map<std::string, std::string>& VoiceClips::tones() {
  if (tonesRead_) return tones_;
  tonesRead_ = true;
  std::string file = assets_.resolve("voice/en.txt"), text;
  if (file.empty() || !assets_.readBytes(file, text)) {
    eng::Log::line("Voice: voice/en.txt cannot be read; spoken lines have no tones");
    return tones_;
  }
  // KEY | TONE | WORDS; the voice build checks the file, so anything else is passed over here.
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    size_t a = line.find('|');
    size_t b = a == std::string::npos ? a : line.find('|', a + 1);
    if (line.starts_with("#") || b == std::string::npos) continue;
    std::string key = trim(line.substr(0, a)), tone = trim(line.substr(a + 1, b - a - 1));
    if (!key.empty() && !tone.empty()) tones_[key] = tone;
  }
  return tones_;
}

}  // namespace game
