// The parents' corner's logic: its texts, its choices, the second confirmation of starting again,
// reading and scrolling the texts, the back key, and a layout with big separate controls.
#include "platform/sdl/ParentsCorner.h"

#include <gtest/gtest.h>

#include "support/GateScript.h"

using eng::Vec2;
using eng::sdl::CornerSettings;
using eng::sdl::CornerText;
using eng::sdl::GateRect;
using eng::sdl::ParentsCorner;
using PC = eng::sdl::ParentsCorner;

using test::inside;
using test::overlap;

namespace {

const Vec2 kScreen{1000, 600};
constexpr int kEn = PC::packLanguage('e', 'n');

ParentsCorner makeCorner() {
  // One language is handed in, but the corner lists two, with the device's own, 0, in front. So
  // the tests below lay out with 2 and find English at kLanguageFirst + 1.
  return ParentsCorner({kEn}, CornerText::parse("Privacy\nOne.\n"), CornerText::parse("Terms\nTwo.\n"), "1.1.0");
}

/// A finished tap on `control`: press and release on its centre.
PC::Action tap(ParentsCorner& c, int control) {
  // The layout depends on the number of languages, so it is taken from the corner itself. It has a
  // place for controls of other pages too, which lets a test tap where a control would be while
  // another page is up.
  Vec2 at = PC::layout(kScreen, static_cast<int>(c.languages().size())).controls[control].centre();
  // The flags say whether the finger has just gone down, is down, and has just been lifted: true,
  // true, false starts a touch, false, true, false moves it and false, false, true ends it.
  c.pointer(at, true, true, false, kScreen);
  // A choice takes effect on the release, so this is the call whose action counts.
  return c.pointer(at, false, false, true, kScreen);
}

TEST(CornerText, TheFirstLineIsTheTitleAndEveryOtherAParagraph) {
  // The carriage returns go, and so does the blank line right under the title. The blank line
  // between two paragraphs stays as an empty one, and the final newline adds nothing.
  CornerText t = CornerText::parse("Privacy\r\n\r\nWhat the game keeps\nOn this device only.\n\nQuestions?\n");
  EXPECT_EQ(t.title, "Privacy");
  EXPECT_EQ(t.paragraphs, (std::vector<std::string>{"What the game keeps", "On this device only.", "", "Questions?"}));
  EXPECT_EQ(CornerText::parse("").title, "");
  EXPECT_TRUE(CornerText::parse("Only a title").paragraphs.empty());
}

TEST(ParentsCorner, EachChoiceSetsItsSettingOnce) {
  struct Case {
    int control;
    CornerSettings expected;
  };
  const Case cases[] = {
      {PC::kMusicOff, {.musicOff = true}},
      {PC::kEffectsOff, {.effectsOff = true}},
      {PC::kVoiceOff, {.voiceOff = true}},
      {PC::kLanguageFirst + 1, {.voiceLanguage = kEn}},
      {PC::kReminderFirst + 1, {.playReminder = 10}},
      {PC::kReminderFirst + 3, {.playReminder = 30}},
  };
  for (const Case& c : cases) {
    // A new corner for each case, so comparing the whole settings also shows that no other field
    // moved.
    ParentsCorner corner = makeCorner();
    corner.show({});
    EXPECT_EQ(tap(corner, c.control), PC::Action::Changed) << c.control;
    EXPECT_TRUE(corner.settings() == c.expected) << c.control;
    EXPECT_TRUE(corner.chosen(c.control)) << c.control;
    // Changed means that the settings really differ from before: tapping the choice already made
    // gives None.
    EXPECT_EQ(tap(corner, c.control), PC::Action::None) << c.control;  // already so
  }
  // And back: the "on" side of each, the device's language, no reminder.
  ParentsCorner corner = makeCorner();
  // Every field starts away from its default, so each of the five taps below has something to
  // change. A reminder of 0 minutes, for one, is a change from 20.
  corner.show({true, true, true, kEn, 20});
  for (int c : {PC::kMusicOn, PC::kEffectsOn, PC::kVoiceOn, PC::kLanguageFirst, PC::kReminderFirst})
    EXPECT_EQ(tap(corner, c), PC::Action::Changed) << c;
  EXPECT_TRUE(corner.settings() == CornerSettings{});
}

TEST(ParentsCorner, StartingAgainTakesASecondYes) {
  ParentsCorner corner = makeCorner();
  corner.show({});
  // The first tap just turns the page. The caller hears of StartAgain from kConfirmYes alone.
  EXPECT_EQ(tap(corner, PC::kStartAgain), PC::Action::None);
  EXPECT_EQ(corner.page(), PC::Page::ConfirmStartAgain);
  // Under the question only its two answers take taps.
  EXPECT_EQ(tap(corner, PC::kMusicOff), PC::Action::None);
  EXPECT_FALSE(corner.settings().musicOff);
  EXPECT_EQ(tap(corner, PC::kConfirmNo), PC::Action::None);
  EXPECT_EQ(corner.page(), PC::Page::Main);
  tap(corner, PC::kStartAgain);
  // Yes also returns to the main page, so starting again once more means answering the question
  // anew.
  EXPECT_EQ(tap(corner, PC::kConfirmYes), PC::Action::StartAgain);
  EXPECT_EQ(corner.page(), PC::Page::Main);
  // The back key leaves the question without starting again.
  tap(corner, PC::kStartAgain);
  EXPECT_EQ(corner.back(), PC::Action::None);
  EXPECT_EQ(corner.page(), PC::Page::Main);
  EXPECT_TRUE(corner.showing());
}

TEST(ParentsCorner, TheTextsAreReadAndScrolledByDragToTheirEnd) {
  ParentsCorner corner = makeCorner();
  corner.show({});
  tap(corner, PC::kTerms);
  ASSERT_EQ(corner.page(), PC::Page::Terms);
  EXPECT_EQ(corner.text().title, "Terms");
  const GateRect view = PC::layout(kScreen, 2).textView;
  // The corner is told how tall the text is and how much of it shows; the difference, 1000 -
  // view.h, is the furthest it scrolls.
  corner.setTextHeight(1000, view.h);
  Vec2 at = view.centre();
  corner.pointer(at, true, true, false, kScreen);
  // Moving the finger up, to a smaller y, scrolls further into the text by the same distance.
  corner.pointer({at.x, at.y - 120}, false, true, false, kScreen);
  EXPECT_FLOAT_EQ(corner.scroll(), 120);
  // From 120 up to 30 below the start is 150 down, which would give -30, so the scroll stops at 0.
  corner.pointer({at.x, at.y + 30}, false, false, true, kScreen);  // dragged back down a little
  EXPECT_FLOAT_EQ(corner.scroll(), 0);
  // Never past either end.
  corner.pointer(at, true, true, false, kScreen);
  // The release's own position counts as part of the drag, even with no move in between.
  corner.pointer({at.x, at.y - 5000}, false, false, true, kScreen);
  EXPECT_FLOAT_EQ(corner.scroll(), 1000 - view.h);
  // A drag that ends over the back button does not press it.
  corner.pointer(at, true, true, false, kScreen);
  EXPECT_EQ(corner.pointer(PC::layout(kScreen, 2).controls[PC::kBack].centre(), false, false, true, kScreen),
            PC::Action::None);
  EXPECT_EQ(corner.page(), PC::Page::Terms);
  // Back to the main page, then the back key closes the corner.
  EXPECT_EQ(tap(corner, PC::kBack), PC::Action::None);
  EXPECT_EQ(corner.page(), PC::Page::Main);
  tap(corner, PC::kPrivacy);
  EXPECT_EQ(corner.text().title, "Privacy");
  EXPECT_FLOAT_EQ(corner.scroll(), 0);
  // The back key goes up one page at a time: from a text to the main page with None, and from
  // there out with Closed.
  EXPECT_EQ(corner.back(), PC::Action::None);
  EXPECT_EQ(corner.back(), PC::Action::Closed);
  EXPECT_FALSE(corner.showing());
}

TEST(ParentsCorner, AReleaseWithoutItsPressDoesNothingAndCloseCloses) {
  ParentsCorner corner = makeCorner();
  corner.show({});
  const auto l = PC::layout(kScreen, 2);
  // The release of the tap that opened the corner, over a choice.
  EXPECT_EQ(corner.pointer(l.controls[PC::kMusicOff].centre(), false, false, true, kScreen), PC::Action::None);
  // Pressed on one control, released on another.
  corner.pointer(l.controls[PC::kMusicOff].centre(), true, true, false, kScreen);
  // The press is remembered as the held control, and the release acts if it lands on that same
  // one.
  EXPECT_EQ(corner.heldControl(), PC::kMusicOff);
  EXPECT_EQ(corner.pointer(l.controls[PC::kEffectsOff].centre(), false, false, true, kScreen), PC::Action::None);
  EXPECT_TRUE(corner.settings() == CornerSettings{});
  EXPECT_EQ(tap(corner, PC::kClose), PC::Action::Closed);
  EXPECT_FALSE(corner.showing());
}

TEST(ParentsCorner, LanguagesStartWithTheDevicesAndAreNamed) {
  // Five languages plus the device's own are offered, and the list holds kMaxLanguages of them.
  ParentsCorner many({kEn, PC::packLanguage('f', 'r'), PC::packLanguage('d', 'e'), PC::packLanguage('x', 'y'),
                      PC::packLanguage('e', 's')},
                     {}, {}, "1");
  EXPECT_EQ(many.languages().size(), static_cast<size_t>(PC::kMaxLanguages));
  EXPECT_EQ(many.languages().front(), 0);
  EXPECT_EQ(PC::languageName(0), "Device");
  EXPECT_EQ(PC::languageName(kEn), "English");
  // A code without a name of its own is shown as its two letters in capitals, and a number that is
  // no such code as a question mark.
  EXPECT_EQ(PC::languageName(PC::packLanguage('x', 'y')), "XY");
  EXPECT_EQ(PC::languageName(5), "?");
}

class CornerLayout : public ::testing::TestWithParam<Vec2> {};

TEST_P(CornerLayout, EveryPagesControlsAreBigSeparateAndOnTheCard) {
  const Vec2 screen = GetParam();
  // Starts at 1 because the device's own entry is in the list even when no other language is.
  for (int languages = 1; languages <= PC::kMaxLanguages; ++languages) {
    const auto l = PC::layout(screen, languages);
    // Controls that are up together, page by page: the main page, the question, and a text.
    // Controls of different pages may share a place, so overlaps are looked for within a page.
    std::vector<std::vector<int>> pages = {{PC::kClose, PC::kMusicOn, PC::kMusicOff, PC::kEffectsOn, PC::kEffectsOff,
                                            PC::kVoiceOn, PC::kVoiceOff, PC::kPrivacy, PC::kTerms, PC::kStartAgain},
                                           {PC::kClose, PC::kConfirmYes, PC::kConfirmNo},
                                           {PC::kClose, PC::kBack}};
    for (int i = 0; i < PC::kReminderChoices; ++i) pages[0].push_back(PC::kReminderFirst + i);
    // Only as many language buttons as this layout was made for; the places after them are not in
    // use.
    for (int i = 0; i < languages; ++i) pages[0].push_back(PC::kLanguageFirst + i);
    for (const auto& page : pages)
      for (size_t i = 0; i < page.size(); ++i) {
        // Sizes are measured in the layout's own unit, so the same limits serve every screen
        // below.
        const GateRect& a = l.controls[page[i]];
        EXPECT_TRUE(inside(a, l.card)) << page[i];
        // Big enough for a grown-up's thumb on a phone: over a tenth of a landscape screen's height.
        EXPECT_GE(a.h, l.unit * 0.69f) << page[i];
        EXPECT_GE(a.w, l.unit * 0.55f) << page[i];
        // Starting after i compares each pair once and keeps a control from being compared with
        // itself.
        for (size_t j = i + 1; j < page.size(); ++j)
          EXPECT_FALSE(overlap(a, l.controls[page[j]])) << page[i] << " " << page[j];
      }
    // Were these to overlap, a touch there could mean either a drag of the text or a press of the
    // button.
    EXPECT_FALSE(overlap(l.textView, l.controls[PC::kBack]));
    EXPECT_TRUE(inside(l.confirm, l.card));
  }
}

// Landscape screens from 4:3 to 20:9, and one upright, where the width is the short side.
INSTANTIATE_TEST_SUITE_P(Screens, CornerLayout,
                         ::testing::Values(Vec2{1000, 600}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{1024, 768},
                                           Vec2{720, 1280}));

}  // namespace
