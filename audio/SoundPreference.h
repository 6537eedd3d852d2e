// The sound preference every sound-playing component reads before it plays.
#pragma once
#include "platform/core/World.h"

/// "IsSound" reads 0 while sound is on (also when never written), anything else while it is off.
/// Read at every play, so a switch takes effect at the next sound.
bool soundIsOn(const eng::World& world);

/// Plays `clip` once on `source` (no loop) when the sound is on; nothing without a clip or a source.
void playOnce(const eng::World& world, eng::AudioSource* source, const eng::AudioClipPtr& clip);
