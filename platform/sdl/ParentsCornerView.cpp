/*
 * Paints a settings card and its text pages over the game from the corner's state, frame by frame;
 * taps are not handled here. draw() works out one layout for the current screen size and passes it
 * to the page's painter, so boxes, held colours and labels are found by the same control numbers.
 * The question about starting again goes over the main page instead of replacing it. On a text
 * page data also flows back: drawText measures the text through textBody while drawing it and
 * reports the height to the corner.
 */
#include "platform/sdl/ParentsCornerView.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace eng::sdl {

namespace {

using namespace overlay;
constexpr SDL_Color kBackdrop{20, 24, 40, 190};
constexpr SDL_Color kCard{250, 247, 240, 255};
constexpr SDL_Color kChoice{228, 232, 242, 255};
constexpr SDL_Color kChosen{58, 120, 210, 255};
constexpr SDL_Color kReadButton{96, 150, 220, 255};
constexpr SDL_Color kStartAgain{230, 130, 60, 255};
constexpr SDL_Color kShade{20, 24, 40, 120};
constexpr SDL_Color kScrollBar{190, 196, 216, 255};

}  // namespace

void ParentsCornerView::button(const ParentsCorner& corner, const ParentsCorner::Layout& l, int c,
                               const std::string& label, SDL_Color colour) {
  const GateRect& box = l.controls[c];
  bool held = corner.heldControl() == c;
  p_.fillRounded(box, 0.18f * l.unit, held ? darker(colour) : colour);
  p_.text(label, box, static_cast<int>(0.3f * l.unit), kWhite);
}

void ParentsCornerView::draw(ParentsCorner& corner, Vec2 screen) {
  if (!corner.showing()) return;
  // The language count goes into the layout because drawMain draws one choice per language, at
  // kLanguageFirst, kLanguageFirst + 1 and so on.
  const auto l = ParentsCorner::layout(screen, static_cast<int>(corner.languages().size()));
  const float u = l.unit;
  p_.shade(kBackdrop);
  p_.card(l.card, 0.35f * u, kCard);

  switch (corner.page()) {
    case ParentsCorner::Page::Main:
      drawMain(corner, l);
      break;
    case ParentsCorner::Page::ConfirmStartAgain:
      // The main page goes down first, so that it shows dimmed through the half-clear shade of
      // drawConfirm.
      drawMain(corner, l);
      drawConfirm(corner, l);
      break;
    case ParentsCorner::Page::Privacy:
    case ParentsCorner::Page::Terms:
      drawText(corner, l);
      break;
  }

  // Drawn after the page, so the shade of the confirmation does not dim the close button.
  p_.closeButton(l.controls[ParentsCorner::kClose], corner.heldControl() == ParentsCorner::kClose);
}

void ParentsCornerView::drawMain(const ParentsCorner& corner, const ParentsCorner::Layout& l) {
  const float u = l.unit;
  using PC = ParentsCorner;
  p_.text("Parents' corner", l.title, static_cast<int>(0.5f * u), kInk, OverlayPainter::Align::Left);
  const char* rows[4] = {"Music", "Sound effects", "Voice", "Voice language"};
  for (int r = 0; r < 4; ++r)
    p_.text(rows[r], l.rowLabel[r], static_cast<int>(0.26f * u), kInk, OverlayPainter::Align::Left);
  p_.text("Play-time reminder", l.reminderLabel, static_cast<int>(0.28f * u), kInk, OverlayPainter::Align::Left);

  // Two independent states give four looks: being chosen swaps both fill and ink, and being held
  // darkens whichever fill that gave. `size` is the letter height in layout units.
  auto choice = [&](int c, const std::string& label, float size = 0.27f) {
    const GateRect& box = l.controls[c];
    bool on = corner.chosen(c);
    bool held = corner.heldControl() == c;
    SDL_Color fill = on ? kChosen : kChoice;
    p_.fillRounded(box, 0.16f * u, held ? darker(fill) : fill);
    p_.text(label, box, static_cast<int>(size * u), on ? kWhite : kInk);
  };
  // Relies on the numbering of the controls: each "Off" must be the number right after its "On".
  for (int base : {PC::kMusicOn, PC::kEffectsOn, PC::kVoiceOn}) {
    choice(base, "On");
    choice(base + 1, "Off");
  }
  const auto& langs = corner.languages();
  for (size_t i = 0; i < langs.size(); ++i)
    choice(PC::kLanguageFirst + static_cast<int>(i), PC::languageName(langs[i]));
  // A reminder value of 0 stands for no reminder and reads "Off"; another value is shown as
  // minutes, so 20 would read "20 min".
  for (int i = 0; i < PC::kReminderChoices; ++i)
    choice(PC::kReminderFirst + i, PC::kReminders[i] == 0 ? "Off" : std::to_string(PC::kReminders[i]) + " min", 0.22f);

  button(corner, l, PC::kPrivacy, "Privacy policy", kReadButton);
  button(corner, l, PC::kTerms, "Terms of use", kReadButton);
  button(corner, l, PC::kStartAgain, "Start again", kStartAgain);
  p_.text("Quillamere, version " + corner.version(), l.version, static_cast<int>(0.24f * u), kSoftInk,
          OverlayPainter::Align::Left);
}

void ParentsCornerView::drawConfirm(const ParentsCorner& corner, const ParentsCorner::Layout& l) {
  const float u = l.unit;
  p_.shade(kShade);
  p_.fillRounded(l.confirm, 0.3f * u, kCard);
  // A copy of the text box cut to 0.6 units high, for the title alone; the paragraph starts 0.75
  // units down, which leaves 0.15 between them.
  GateRect title = l.confirmText;
  title.h = 0.6f * u;
  p_.text("Start again?", title, static_cast<int>(0.42f * u), kInk);
  p_.paragraph("The open levels, the last level played and the chosen items are cleared. The settings stay.",
               l.confirmText.x, l.confirmText.y + 0.75f * u, l.confirmText.w, static_cast<int>(0.26f * u), kSoftInk);
  button(corner, l, ParentsCorner::kConfirmYes, "Yes, start again", kStartAgain);
  button(corner, l, ParentsCorner::kConfirmNo, "No", kReadButton);
}

float ParentsCornerView::textBody(const CornerText& text, const GateRect& view, float top) {
  // Takes the unit from the view's height, counting it as 3.65 units. A view 365 pixels high gives
  // u = 100, letters of 25 pixels, headings of 25 + 25 / 4 = 31 and a gap of 18.
  const float u = view.h / 3.65f;
  const int px = std::max(8, static_cast<int>(0.25f * u));
  const float gap = 0.18f * u;
  float y = top;
  for (const auto& para : text.paragraphs) {
    // An empty paragraph is pure spacing: it adds one whole gap, while a written one adds half a
    // gap after its own height.
    if (para.empty()) {
      y += gap;
      continue;
    }
    // Headings as the game's text parts find them, so the corner and the popups agree.
    const bool heading = TextRenderer::isHeading(para);
    // The width stops 0.3 units short of the view's right edge, clear of the scroll bar that
    // drawText puts in the last 0.12. The last argument turns false for paragraphs starting below
    // the view; their height is still added, as the total must cover the whole text.
    float h = p_.paragraph(para, view.x, y, view.w - 0.3f * u, heading ? px + px / 4 : px, heading ? kInk : kSoftInk,
                           y < view.y + view.h);
    y += h + gap * 0.5f;
  }
  return y - top;
}

void ParentsCornerView::drawText(ParentsCorner& corner, const ParentsCorner::Layout& l) {
  const float u = l.unit;
  const CornerText& text = corner.text();
  p_.text(text.title, l.title, static_cast<int>(0.5f * u), kInk, OverlayPainter::Align::Left);
  const GateRect& view = l.textView;
  p_.clip(view);
  // Scrolling moves the text's top above the view's: scrolled by 50, it starts 50 pixels higher
  // and the clip hides what sticks out. The height returned is a difference, so it does not depend
  // on the scroll.
  float height = textBody(text, view, view.y - corner.scroll());
  p_.clip();
  corner.setTextHeight(height, view.h);
  // Where in the text the view is: a thin bar on the right.
  if (height > view.h) {
    GateRect track{view.x + view.w - 0.12f * u, view.y, 0.08f * u, view.h};
    float share = view.h / height;
    // With a view of 400 and a text of 1600 the bar is a quarter of the track, 100 pixels;
    // scrolled by 800, it starts 200 below the top.
    float at = corner.scroll() / height;
    p_.fillRounded(track, 0.04f * u, kChoice);
    p_.fillRounded({track.x, view.y + at * view.h, track.w, std::max(0.3f * u, share * view.h)}, 0.04f * u, kScrollBar);
  }
  const GateRect& backBox = l.controls[ParentsCorner::kBack];
  p_.text("Drag the text to read on", {backBox.x + backBox.w + 0.4f * u, backBox.y, 5.0f * u, backBox.h},
          static_cast<int>(0.24f * u), kSoftInk, OverlayPainter::Align::Left);
  button(corner, l, ParentsCorner::kBack, "Back", kReadButton);
}

}  // namespace eng::sdl
