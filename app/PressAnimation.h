// The steps both press-animated buttons share.
#pragma once
#include "platform/core/World.h"

namespace press {

/// Stops the object's own animation and puts it back to scale 1 and no rotation.
void stopAnimator(eng::Component& c);
/// Tweens the object's local scale to (s, s, 1) over `seconds`.
void scaleTo(eng::Component& c, float s, float seconds);
/// Taps count only while the game runs.
inline bool gamePaused(const eng::Component& c) { return c.world().timeScale() == 0; }

}  // namespace press
