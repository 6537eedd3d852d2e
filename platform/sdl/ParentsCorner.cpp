/*
 * Runs a small set of pages whose controls are numbered rectangles. pointer() turns a press and
 * release into a control number through controlAt(), tap() changes the page or the settings, and
 * the returned Action tells the caller what happened. layout() computes the rectangles of all the
 * pages together, so live() has to decide which of them count on the current page. The caller
 * starts with show(), and must pass the wrapped height to setTextHeight() before a text can
 * scroll.
 */
#include "platform/sdl/ParentsCorner.h"

#include <algorithm>

namespace eng::sdl {

CornerText CornerText::parse(const std::string& fileText) {
  CornerText t;
  size_t at = 0;
  bool first = true;
  // With <= the position just past a final newline is visited too, and an empty file still passes
  // once, giving an empty title and no paragraphs.
  while (at <= fileText.size()) {
    size_t end = fileText.find('\n', at);
    if (end == std::string::npos) end = fileText.size();
    std::string line = fileText.substr(at, end - at);
    // Files with Windows line ends would otherwise carry a carriage return into each paragraph,
    // and blank lines would not count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    if (first) {
      t.title = line;
      first = false;
      continue;
    }
    // Only the empty piece after the final newline is dropped: "T\nA\n" gives one paragraph, while
    // "T\nA\n\n" keeps a gap after A.
    if (end == fileText.size() && line.empty()) break;  // the file's last newline
    t.paragraphs.push_back(line);
  }
  // A gap right under the title says nothing.
  while (!t.paragraphs.empty() && t.paragraphs.front().empty()) t.paragraphs.erase(t.paragraphs.begin());
  return t;
}

std::string ParentsCorner::languageName(int packed) {
  if (packed == 0) return "Device";
  struct Name {
    int code;
    const char* name;
  };
  static const Name kNames[] = {{packLanguage('e', 'n'), "English"}, {packLanguage('f', 'r'), "Français"},
                                {packLanguage('d', 'e'), "Deutsch"}, {packLanguage('e', 's'), "Español"},
                                {packLanguage('i', 't'), "Italiano"}, {packLanguage('n', 'l'), "Nederlands"},
                                {packLanguage('p', 't'), "Português"}};
  for (const auto& n : kNames)
    if (n.code == packed) return n.name;
  // Undoes packLanguage(): 28780 is 112 * 256 + 108, the letters p and l, shown as "PL". Anything
  // that does not unpack to two lowercase letters shows as "?".
  char a = static_cast<char>(packed / 256), b = static_cast<char>(packed % 256);
  if (a < 'a' || a > 'z' || b < 'a' || b > 'z') return "?";
  return {static_cast<char>(a - 'a' + 'A'), static_cast<char>(b - 'a' + 'A')};
}

ParentsCorner::Layout ParentsCorner::layout(Vec2 screen, int languages) {
  Layout l;
  const OverlayGrid grid(screen);
  l.unit = grid.unit;
  // Positions below are in grid units; the grid turns them into screen pixels.
  auto at = [&](float x, float y, float w, float h) { return grid.at(x, y, w, h); };
  l.card = at(0.2f, 0.15f, 9.6f, 5.7f);
  l.title = at(0.6f, 0.3f, 7.6f, 0.75f);
  l.controls[kClose] = at(8.95f, 0.3f, 0.7f, 0.7f);

  // Left: four rows of a label and its choices, big enough for a grown-up's thumb.
  const float rowY[4] = {1.3f, 2.2f, 3.1f, 4.0f}, rowH = 0.75f, choiceX = 2.75f, choicesW = 2.6f, gap = 0.1f;
  for (int r = 0; r < 4; ++r) l.rowLabel[r] = at(0.6f, rowY[r], 2.1f, rowH);
  auto choices = [&](int first, int count, float y) {
    // The choices share the same total width whatever their number: two get (2.6 - 0.1) / 2 = 1.25
    // units each, four get (2.6 - 0.3) / 4 = 0.575.
    float w = (choicesW - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i) l.controls[first + i] = at(choiceX + i * (w + gap), y, w, rowH);
  };
  choices(kMusicOn, 2, rowY[0]);
  choices(kEffectsOn, 2, rowY[1]);
  choices(kVoiceOn, 2, rowY[2]);
  // Slots past the offered languages keep their default rectangles, and live() keeps them from
  // being hit.
  choices(kLanguageFirst, std::clamp(languages, 1, kMaxLanguages), rowY[3]);
  l.version = at(0.6f, 5.0f, 4.8f, 0.5f);

  // Right: the reminder, the texts and starting again.
  l.reminderLabel = at(5.75f, 1.25f, 3.65f, 0.45f);
  const float rw = (3.65f - gap * (kReminderChoices - 1)) / kReminderChoices;
  for (int i = 0; i < kReminderChoices; ++i) l.controls[kReminderFirst + i] = at(5.75f + i * (rw + gap), 1.75f, rw, rowH);
  l.controls[kPrivacy] = at(5.75f, 2.85f, 3.65f, 0.7f);
  l.controls[kTerms] = at(5.75f, 3.7f, 3.65f, 0.7f);
  l.controls[kStartAgain] = at(5.75f, 4.75f, 3.65f, 0.7f);

  // The confirmation lies over the main page's controls, and the text view below does too.
  // Overlapping is fine because hit testing asks live() first.
  l.confirm = at(1.8f, 1.4f, 6.4f, 3.3f);
  l.confirmText = at(2.2f, 1.6f, 5.6f, 1.7f);
  l.controls[kConfirmYes] = at(2.2f, 3.55f, 3.0f, 0.8f);
  l.controls[kConfirmNo] = at(5.5f, 3.55f, 2.3f, 0.8f);

  l.textView = at(0.6f, 1.2f, 8.8f, 3.65f);
  l.controls[kBack] = at(0.6f, 5.0f, 2.4f, 0.7f);
  return l;
}

ParentsCorner::ParentsCorner(std::vector<int> languages, CornerText privacy, CornerText terms, std::string version)
    : languages_(std::move(languages)), privacy_(std::move(privacy)), terms_(std::move(terms)), version_(std::move(version)) {
  // Following the device must be first in the list. It is put in before the cut, so it survives:
  // four languages without it become 0 and the first three.
  if (languages_.empty() || languages_.front() != 0) languages_.insert(languages_.begin(), 0);
  if (languages_.size() > kMaxLanguages) languages_.resize(kMaxLanguages);
}

void ParentsCorner::show(const CornerSettings& s) {
  settings_ = s;
  showing_ = true;
  page_ = Page::Main;
  // A press begun before the page was shown is forgotten, so its release finds nothing held.
  held_ = kNone;
  dragging_ = false;
  scroll_ = 0;
}

bool ParentsCorner::live(int c) const {
  if (c == kClose) return true;
  switch (page_) {
    case Page::Main:
      // Languages have the highest numbers, so they are tested first; below them, everything
      // before kConfirmYes belongs to the main page. Reordering the Control enum would break this
      // split.
      if (c >= kLanguageFirst) return c - kLanguageFirst < static_cast<int>(languages_.size());
      return c < kConfirmYes;
    case Page::ConfirmStartAgain:
      return c == kConfirmYes || c == kConfirmNo;
    case Page::Privacy:
    case Page::Terms:
      return c == kBack;
  }
  return false;
}

int ParentsCorner::controlAt(Vec2 p, Vec2 screen) const {
  Layout l = layout(screen, static_cast<int>(languages_.size()));
  for (int c = 0; c < kControls; ++c)
    if (live(c) && l.controls[c].contains(p)) return c;
  return kNone;
}

bool ParentsCorner::chosen(int c) const {
  switch (c) {
    case kMusicOn: return !settings_.musicOff;
    case kMusicOff: return settings_.musicOff;
    case kEffectsOn: return !settings_.effectsOff;
    case kEffectsOff: return settings_.effectsOff;
    case kVoiceOn: return !settings_.voiceOff;
    case kVoiceOff: return settings_.voiceOff;
    default: break;
  }
  // A stored value that is not among the choices, such as 15 minutes, leaves the whole row
  // unmarked.
  if (c >= kReminderFirst && c < kReminderFirst + kReminderChoices)
    return settings_.playReminder == kReminders[c - kReminderFirst];
  if (c >= kLanguageFirst && c - kLanguageFirst < static_cast<int>(languages_.size()))
    return settings_.voiceLanguage == languages_[static_cast<size_t>(c - kLanguageFirst)];
  return false;
}

ParentsCorner::Action ParentsCorner::pointer(Vec2 p, bool pressed, bool down, bool released, Vec2 screen) {
  if (!showing_) return Action::None;
  const bool reading = page_ == Page::Privacy || page_ == Page::Terms;
  if (pressed) {
    held_ = controlAt(p, screen);
    // A drag starts only on a text page, inside the text and off any control, so one press either
    // scrolls or taps.
    dragging_ = reading && held_ == kNone && layout(screen, static_cast<int>(languages_.size())).textView.contains(p);
    dragFrom_ = p.y;
    scrollFrom_ = scroll_;
  }
  // Measured from where the press began, not added up frame by frame: pressed at y 300 with the
  // scroll at 40, a finger now at 250 gives 90. The limit stays 0 until setTextHeight() has run.
  if (dragging_ && (down || released)) scroll_ = std::clamp(scrollFrom_ - (p.y - dragFrom_), 0.0f, maxScroll_);
  if (!released) return Action::None;
  dragging_ = false;
  int c = held_;
  // Cleared before tap(), so the press is over whatever the tap does. Sliding off the control
  // before letting go cancels it.
  held_ = kNone;
  if (c != kNone && controlAt(p, screen) == c) return tap(c);
  return Action::None;
}

ParentsCorner::Action ParentsCorner::back() {
  if (!showing_) return Action::None;
  // Leaving the confirmation this way counts as a no: StartAgain is not returned.
  if (page_ != Page::Main) {
    page_ = Page::Main;
    return Action::None;
  }
  showing_ = false;
  return Action::Closed;
}

ParentsCorner::Action ParentsCorner::setTo(const CornerSettings& s) {
  // Tapping the choice already in force reports nothing, so Changed always means the settings
  // differ from before.
  if (s == settings_) return Action::None;
  settings_ = s;
  return Action::Changed;
}

ParentsCorner::Action ParentsCorner::tap(int c) {
  if (!showing_ || !live(c)) return Action::None;
  // Edited as a copy, so that setTo() can still compare it with the current settings.
  CornerSettings s = settings_;
  switch (c) {
    case kClose:
      showing_ = false;
      return Action::Closed;
    case kMusicOn:
    case kMusicOff:
      // Both halves of the pair land here, and the number tapped gives the new value directly, so
      // it is not a toggle.
      s.musicOff = c == kMusicOff;
      return setTo(s);
    case kEffectsOn:
    case kEffectsOff:
      s.effectsOff = c == kEffectsOff;
      return setTo(s);
    case kVoiceOn:
    case kVoiceOff:
      s.voiceOff = c == kVoiceOff;
      return setTo(s);
    case kPrivacy:
    case kTerms:
      page_ = c == kPrivacy ? Page::Privacy : Page::Terms;
      // The new text has not been measured yet, so the old limit must not carry over from the
      // other text.
      scroll_ = maxScroll_ = 0;
      return Action::None;
    case kStartAgain:
      page_ = Page::ConfirmStartAgain;
      return Action::None;
    case kConfirmYes:
      // The corner stays open on its main page with its settings untouched; starting again is left
      // to the caller.
      page_ = Page::Main;
      return Action::StartAgain;
    case kConfirmNo:
    case kBack:
      page_ = Page::Main;
      return Action::None;
    default:
      break;
  }
  if (c >= kReminderFirst && c < kReminderFirst + kReminderChoices) {
    s.playReminder = kReminders[c - kReminderFirst];
    return setTo(s);
  }
  if (c >= kLanguageFirst) {
    // The index is in range because live() has already refused numbers past the end of the list.
    s.voiceLanguage = languages_[static_cast<size_t>(c - kLanguageFirst)];
    return setTo(s);
  }
  return Action::None;
}

void ParentsCorner::setTextHeight(float h, float viewHeight) {
  // A text 900 tall in a view of 365 scrolls up to 535, and one that fits does not scroll. If a
  // new wrapping is shorter, the next line pulls the position back to its end.
  maxScroll_ = std::max(0.0f, h - viewHeight);
  scroll_ = std::min(scroll_, maxScroll_);
}

}  // namespace eng::sdl
