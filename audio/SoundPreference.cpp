/*
 * Reads the stored sound switch; without a preference store, sound counts as on.
 */
#include "audio/SoundPreference.h"

#include "platform/prefs/PrefStore.h"

bool soundIsOn(const eng::World& world) {
  auto* prefs = world.service<eng::PrefStore>();
  return !prefs || prefs->getInt("IsSound") == 0;
}
