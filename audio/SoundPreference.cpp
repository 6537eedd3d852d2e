/*
 * playOnce asks soundIsOn first, so with sound off the source keeps its clip and loop flag.
 */
#include "audio/SoundPreference.h"

#include "platform/prefs/PrefStore.h"

bool soundIsOn(const eng::World& world) {
  auto* prefs = world.service<eng::PrefStore>();
  // Without a preference store, sound counts as on.
  return !prefs || prefs->getInt("IsSound") == 0;
}

void playOnce(const eng::World& world, eng::AudioSource* source, const eng::AudioClipPtr& clip) {
  if (!source || !clip || !soundIsOn(world)) return;
  source->clip = clip;
  source->loop = false;
  source->play();
}
