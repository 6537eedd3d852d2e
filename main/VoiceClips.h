// Which file a spoken line plays. Scenes name a line by its English clip ("sounds/voice/en/KEY.wav");
// the asset store asks here at every sound load, so the components play whatever clip they are given:
// the clip of the player's language, or the line's tone while the voice is off or the language has none.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/prefs/PrefStore.h"

namespace game {

/// "VoiceLanguage" as stored: the two lower-case letters of an ISO 639-1 code packed as
/// first * 256 + second ("en" is 25966); 0 follows the system. Unpacks to "" when it is no such code.
int packLanguage(const std::string& code);
std::string unpackLanguage(int packed);

/// The system's preferred languages, most preferred first (SDL's preferred locales, their two-letter
/// language codes only, each once).
std::vector<std::string> systemLanguages();

class VoiceClips {
 public:
  using Languages = std::function<std::vector<std::string>()>;

  /// Reads the preference store at every load, so a change in the parents' corner holds from the next
  /// scene on; `languages` is asked whenever the setting follows the system. Both must outlive this.
  VoiceClips(eng::FileAssetStore& assets, eng::PrefStore& prefs, Languages languages);

  /// The asset path `path` plays: itself unless it is a spoken line ("sounds/voice/LANG/KEY.wav").
  std::string soundPath(const std::string& path);

 private:
  /// The languages to speak, in order; empty while the voice is off.
  std::vector<std::string> chosen();
  /// The tone of every line, from the English text (assets/voice/en.txt), read once.
  const std::map<std::string, std::string>& tones();

  eng::FileAssetStore& assets_;
  eng::PrefStore& prefs_;
  Languages languages_;
  std::map<std::string, std::string> tones_;
  bool tonesRead_ = false;
  std::string told_;  // the choice whose fallback the log last named
};

}  // namespace game
