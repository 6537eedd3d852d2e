// Recording stand-ins for the sound players that steps and drag items call by name: the scene's
// effect player ("BGScreen") and the persistent click player ("BG").
#pragma once
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace test {

class FakeSoundEffect : public eng::Component {
 public:
  std::vector<std::string> calls;
  void PlayAudioFinishAction() { calls.push_back("PlayAudioFinishAction"); }
  void PlayAudioFinishScreen() { calls.push_back("PlayAudioFinishScreen"); }
  void PlayAudioStar1() { calls.push_back("PlayAudioStar1"); }
};

class FakeSound : public eng::Component {
 public:
  int clicks = 0;
  void PlayAudioClick() { ++clicks; }
};

inline void registerFakeSoundEffect(eng::TypeBuilder<FakeSoundEffect>& b) {
  b.method("PlayAudioFinishAction", &FakeSoundEffect::PlayAudioFinishAction)
      .method("PlayAudioFinishScreen", &FakeSoundEffect::PlayAudioFinishScreen)
      .method("PlayAudioStar1", &FakeSoundEffect::PlayAudioStar1);
}
inline void registerFakeSound(eng::TypeBuilder<FakeSound>& b) {
  b.method("PlayAudioClick", &FakeSound::PlayAudioClick);
}

// Inline, so each test program registers them once however many of its files include this.
inline const eng::Registrar<FakeSoundEffect> fakeSoundEffectRegistrar("FakeSoundEffect", &registerFakeSoundEffect);
inline const eng::Registrar<FakeSound> fakeSoundRegistrar("FakeSound", &registerFakeSound);

inline std::vector<std::string> callsOn(eng::GameObject* o) {
  auto* fake = o ? o->get<FakeSoundEffect>() : nullptr;
  return fake ? fake->calls : std::vector<std::string>{};
}

inline int clicksOn(eng::GameObject* o) {
  auto* fake = o ? o->get<FakeSound>() : nullptr;
  return fake ? fake->clicks : 0;
}

}  // namespace test
