/*
 * Starts the object's sound after a delay of 1.5 seconds; an object without an audio source stays
 * silent.
 */
#include "audio/intro.h"

void intro::onStart() {
  if (auto* source = gameObject().get<eng::AudioSource>()) source->playDelayed(1.5f);
}

ENG_COMPONENT(intro) {}
