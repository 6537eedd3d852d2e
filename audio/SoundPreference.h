// The sound preference every sound-playing component reads before it plays.
#pragma once
#include "platform/core/World.h"

/// "IsSound" reads 0 while sound is on (also when never written), anything else while it is off.
/// Read at every play, so a switch takes effect at the next sound.
bool soundIsOn(const eng::World& world);
