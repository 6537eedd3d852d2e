// The parents' corner behind the grown-up gate: one page of big controls for the music, the sound
// effects, the voice and its language, a play-time reminder, starting the game again, and the
// privacy policy and the terms to read. This is its logic (settings, pages, layout, hit testing,
// scrolling), in screen pixels and free of SDL; ParentsCornerView draws it and the runner feeds it
// the pointer while the world stands still.
#pragma once
#include <string>
#include <vector>

#include "platform/sdl/GrownUpGate.h"

namespace eng::sdl {

/// What the corner sets (each is a preference key of its own, docs/preferences.md).
struct CornerSettings {
  bool musicOff = false;
  bool effectsOff = false;
  bool voiceOff = false;
  /// 0: follow the device; else the ISO 639-1 code's two letters packed as first * 256 + second.
  int voiceLanguage = 0;
  /// Minutes of play before the resting screen (0: off).
  int playReminder = 0;
  bool operator==(const CornerSettings&) const = default;
};

/// A text to read: its title and its paragraphs (an empty one is a gap), as assets/text/*/*.txt has them.
struct CornerText {
  std::string title;
  std::vector<std::string> paragraphs;
  /// The file's format: the first line is the title, every other line a paragraph.
  static CornerText parse(const std::string& fileText);
};

class ParentsCorner {
 public:
  enum class Page { Main, ConfirmStartAgain, Privacy, Terms };
  /// What a finished tap did.
  enum class Action { None, Changed, StartAgain, Closed };

  /// The play-time reminder's choices, in minutes.
  static constexpr int kReminders[] = {0, 10, 20, 30};
  static constexpr int kReminderChoices = 4;
  /// "en" as VoiceLanguage stores it.
  static constexpr int packLanguage(char a, char b) { return a * 256 + b; }
  /// The language's name for the grown-up ("English"; "Device" for 0; the code for one it does not know).
  static std::string languageName(int packed);

  /// Every control; each is one rectangle of the layout.
  enum Control {
    kNone = -1,
    kClose = 0,
    kMusicOn,
    kMusicOff,
    kEffectsOn,
    kEffectsOff,
    kVoiceOn,
    kVoiceOff,
    kReminderFirst,  // kReminderFirst + i: kReminders[i]
    kPrivacy = kReminderFirst + kReminderChoices,
    kTerms,
    kStartAgain,
    kConfirmYes,
    kConfirmNo,
    kBack,
    kLanguageFirst,  // kLanguageFirst + i: languages()[i]
  };
  static constexpr int kMaxLanguages = 4;
  static constexpr int kControls = kLanguageFirst + kMaxLanguages;

  struct Layout {
    float unit = 0;
    GateRect card;
    GateRect title;
    GateRect rowLabel[4];  // music, sound effects, voice, voice language
    GateRect reminderLabel;
    GateRect version;
    GateRect confirm;  // the second confirmation's box
    GateRect confirmText;
    GateRect textView;  // the text being read, clipped and scrolled
    GateRect controls[kControls];
  };
  /// Where everything sits for `languages` language choices (Device included), on a 10 x 6 grid of
  /// `unit` pixels centred on the screen.
  static Layout layout(Vec2 screenSize, int languages);

  /// `languages`: the choices for the voice language, 0 (follow the device) first; at most
  /// kMaxLanguages are offered.
  ParentsCorner(std::vector<int> languages, CornerText privacy, CornerText terms, std::string version);

  /// Shows the main page with these settings.
  void show(const CornerSettings& settings);
  bool showing() const { return showing_; }
  void close() { showing_ = false; }
  Page page() const { return page_; }
  const CornerSettings& settings() const { return settings_; }
  const std::vector<int>& languages() const { return languages_; }
  const std::string& version() const { return version_; }
  /// The text on the page being read (Privacy or Terms).
  const CornerText& text() const { return page_ == Page::Terms ? terms_ : privacy_; }

  /// The controls that answer on the page shown (the main page's stay under the confirmation, but
  /// only its two answers take taps).
  bool live(int control) const;
  /// The live control at a screen point, or kNone.
  int controlAt(Vec2 screenPos, Vec2 screenSize) const;
  /// Whether a control shows as chosen (the setting it stands for is the current one).
  bool chosen(int control) const;
  /// The control pressed and not yet released, or kNone.
  int heldControl() const { return held_; }

  /// One frame's pointer: a control acts when released over the one it was pressed on (the release
  /// of the tap that opened the corner does nothing); a drag in the text scrolls it.
  Action pointer(Vec2 screenPos, bool pressed, bool down, bool released, Vec2 screenSize);
  /// The back key: from a text or the confirmation back to the main page; from there it closes.
  Action back();
  /// A control by number, as a finished tap on it.
  Action tap(int control);

  /// How far the text is scrolled (pixels from its top), and how tall it is once wrapped (the view
  /// measures it; scrolling stops at its end).
  float scroll() const { return scroll_; }
  void setTextHeight(float h, float viewHeight);

 private:
  Action setTo(const CornerSettings& s);

  std::vector<int> languages_;
  CornerText privacy_, terms_;
  std::string version_;
  bool showing_ = false;
  Page page_ = Page::Main;
  CornerSettings settings_;
  int held_ = kNone;
  bool dragging_ = false;
  float dragFrom_ = 0, scrollFrom_ = 0;
  float scroll_ = 0, maxScroll_ = 0;
};

}  // namespace eng::sdl
