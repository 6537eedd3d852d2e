/*
 * Paints the resting screen back to front: sky, stars, moon, puppy, words, button. The motion is
 * computed from the time since the screen was shown, so the view keeps no animation state.
 */
#include "platform/sdl/RestScreenView.h"

#include <cmath>

namespace eng::sdl {

namespace {
constexpr SDL_Color kSky{46, 56, 104, 248};
constexpr SDL_Color kStar{255, 246, 200, 255};
constexpr SDL_Color kWords{255, 246, 220, 255};
constexpr SDL_Color kButton{86, 98, 150, 255};
constexpr SDL_Color kButtonInk{220, 226, 245, 255};
}  // namespace

void RestScreenView::draw(const RestScreen& rest, Vec2 screen, SDL_Texture* yawn, SDL_Texture* doze) {
  if (!rest.showing()) return;
  const auto l = RestScreen::layout(screen);
  const float u = l.unit;
  p_.shade(kSky);
  // A few still stars and a moon: nothing that moves fast or asks to be tapped.
  const float stars[][2] = {{0.8f, 0.7f}, {1.9f, 1.6f}, {1.2f, 3.1f}, {8.4f, 1.0f}, {9.1f, 2.4f}, {7.7f, 3.6f}, {2.4f, 0.4f}};
  for (const auto& s : stars) {
    // The star's x serves as its phase, so the stars do not pulse in step; the radius swings
    // between 0.035 and 0.065 units.
    float twinkle = 0.05f * u * static_cast<float>(1.0 + 0.3 * std::sin(rest.shownFor() * 0.8 + s[0]));
    // Taking the picture's own offset of 3.0 and 0.5 units off again makes the table's numbers
    // count from the layout grid's corner.
    p_.fillCircle({l.picture.x - 3.0f * u + s[0] * u, l.picture.y - 0.5f * u + s[1] * u}, twinkle, kStar);
  }
  Vec2 moon{l.picture.x + l.picture.w + 1.2f * u, l.picture.y + 0.6f * u};
  p_.fillCircle(moon, 0.45f * u, kStar);
  // A second disc in the sky's colour, shifted right and up, bites the full moon into a crescent.
  p_.fillCircle({moon.x + 0.2f * u, moon.y - 0.1f * u}, 0.38f * u, kSky);

  bool yawning = RestScreen::yawning(rest.shownFor());
  // The puppy breathes slowly; a yawn stretches it up a little.
  float breath = 1.0f + 0.02f * static_cast<float>(std::sin(rest.shownFor() * 1.6));
  // Without a yawning picture the dozing one stands in, still with the stretch.
  p_.picture(yawning && yawn ? yawn : doze, l.picture, yawning ? breath * 1.04f : breath);
  p_.text("Time for a little rest", l.words, static_cast<int>(0.5f * u), kWords);

  bool held = rest.held();
  p_.fillRounded(l.grownUps, 0.2f * u, held ? darker(kButton) : kButton);
  p_.text("Grown-ups", l.grownUps, static_cast<int>(0.22f * u), kButtonInk);
}

}  // namespace eng::sdl
