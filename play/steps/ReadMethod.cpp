/*
 * Shows picture groups and a button through methods called by name, some of them after a delay.
 * Read starts the mouth and the clip; its timer leads to ShowGr4, which rests the mouth and
 * schedules Next for the button.
 */
#include "play/steps/ReadMethod.h"

#include "audio/SoundPreference.h"

namespace {
void show(const eng::Ref<eng::GameObject>& o) {
  if (o) o->setActive(true);
}
}  // namespace

void ReadMethod::ShowGr2() { show(Gr2); }

void ReadMethod::ShowGr3() { invoke("Show3", kShow3Seconds); }

void ReadMethod::Show3() { show(Gr3); }

// TimeSound is a field, not taken from the clip, so a changed clip needs a matching value. With 4,
// Gr4 appears 4 seconds after Read and the button after 5.
void ReadMethod::Read() {
  if (mouth) mouth->setInteger("state", 1);
  // The mouth moves for TimeSound whether or not the clip plays.
  invoke("ShowGr4", TimeSound);
  if (!soundIsOn(world()) || !audio_read) return;
  if (auto* source = gameObject().get<eng::AudioSource>()) {
    source->clip = audio_read;
    source->loop = false;
    source->play();
  }
}

void ReadMethod::ShowGr4() {
  if (mouth) mouth->setInteger("state", 0);
  show(Gr4);
  invoke("Next", kNextSeconds);
}

void ReadMethod::Next() { show(BtNext); }

ENG_COMPONENT(ReadMethod) {
  b.field("Gr2", &ReadMethod::Gr2)
      .field("Gr3", &ReadMethod::Gr3)
      .field("Gr4", &ReadMethod::Gr4)
      .field("TimeSound", &ReadMethod::TimeSound)
      .field("audio_read", &ReadMethod::audio_read)
      .field("mouth", &ReadMethod::mouth)
      .field("BtNext", &ReadMethod::BtNext)
      .method("ShowGr2", &ReadMethod::ShowGr2)
      .method("ShowGr3", &ReadMethod::ShowGr3)
      .method("Show3", &ReadMethod::Show3)
      .method("Read", &ReadMethod::Read)
      .method("ShowGr4", &ReadMethod::ShowGr4)
      .method("Next", &ReadMethod::Next);
}
