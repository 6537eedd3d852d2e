// The preference keys the grown-ups' settings are kept under (docs/preferences.md): one place for
// every reader, so the gate, the corner and the voice cannot drift apart.
#pragma once

namespace game::keys {

inline constexpr const char* kMusicOff = "MusicOff";
inline constexpr const char* kEffectsOff = "EffectsOff";
inline constexpr const char* kVoiceOff = "VoiceOff";            // 1: off; anything else on
inline constexpr const char* kVoiceLanguage = "VoiceLanguage";  // two letters packed, 0: the device's
inline constexpr const char* kPlayReminder = "PlayReminder";    // minutes, 0: off
inline constexpr const char* kGateWrongAnswers = "GateWrongAnswers";
inline constexpr const char* kGateRestUntil = "GateRestUntil";

}  // namespace game::keys
