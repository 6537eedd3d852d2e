// An answer to every touch, so that a small child never meets silence: poking the puppy gives a giggle,
// little hearts and a bounce (a happy one once the level is done), a thing that is not live yet wiggles
// and says a soft "not yet", and a tap on nothing leaves a sparkle at the finger. What the game answers
// itself (a live tool, a button) is left to it; a button acts on its release, so meanwhile a live choice
// button sinks a little under the finger and any other leaves a quiet sparkle there.
//
// Passive steps have their colliders off, so the answers look at the drawn pictures. They move only
// wrappers: parent objects that the scene puts above the puppy and the items, at rest until poked, so
// that no transform or animation the game drives is touched. Answers are spaced out, so mashing stays
// pleasant. One per level; its first audio source says the answers, a second one (if any) sparkles.
#pragma once
#include <map>
#include <vector>

#include "play/hints/Shapes.h"

class TouchAnswers : public eng::Component {
 public:
  /// Wrappers above the puppy's pictures: every layer of it, under one wrapper per group of the scene
  /// it is drawn in. They bounce together.
  std::vector<eng::Ref<eng::GameObject>> puppies;
  /// Wrappers above items, tools and buttons: not live yet, they wiggle and say "not yet".
  std::vector<eng::Ref<eng::GameObject>> items;
  /// Wrappers above buttons that look inactive (dimmed) until one of their colliders is on.
  std::vector<eng::Ref<eng::GameObject>> dimmed;
  /// Objects (and what lies below them) whose components take no press, such as drop targets that only
  /// watch for the tool: a press there is answered like a press on nothing.
  std::vector<eng::Ref<eng::GameObject>> passive;
  /// The success display; while it shows, the puppy's bounce is a happy one.
  eng::Ref<eng::GameObject> success;
  /// Said in turn when the puppy is poked.
  std::vector<eng::AudioClipPtr> giggles;
  eng::AudioClipPtr notYet;
  eng::AudioClipPtr sparkleSound;
  /// Spawned at the finger for a tap on nothing (and for a press while a wiggle is still going).
  eng::TemplatePtr sparkle;
  /// Spawned at the finger when the puppy is poked.
  eng::TemplatePtr hearts;

  // Game seconds.
  static constexpr double kBounce = 0.45, kHappyBounce = 0.8, kWiggle = 0.45;
  static constexpr double kSoundGap = 0.7;    // between giggles, and between "not yet"s
  static constexpr double kSparkleGap = 0.1;  // between two sparkles or hearts
  static constexpr double kSparkleSoundGap = 0.2;
  static constexpr int kMaxSparkles = 6;
  static constexpr float kHeld = 0.92f;  // a held live button's size, times its own
  // An inactive button is drawn paler and see-through, times its own colour.
  static constexpr float kDim = 0.8f, kDimAlpha = 0.55f;

  void onCreate() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

  enum class Answer { None, Giggle, NotYet, Sparkle, Hold, Touch };
  /// What a press at `p` gets: None when the game answers it itself, Hold for a live dimmed button,
  /// Touch (a quiet sparkle) for another button, which acts on its release.
  /// `hit` is the scene object the press went to (frontmostAt(p) when it is asked of the scene as it is now).
  Answer answerFor(eng::Vec2 p, eng::GameObject* hit, eng::GameObject** wrapper) const;
  Answer answerFor(eng::Vec2 p, eng::GameObject** wrapper) const;

 private:
  enum class Kind { Bounce, HappyBounce, Wiggle, Hold, LetGo };
  struct Wobble {
    eng::Ref<eng::GameObject> wrapper;
    hints::Rest rest;
    Kind kind;
    double from;
    eng::Vec2 pivot;  // in the wrapper's parent's space
  };
  static double lengthOf(Kind kind);
  void answer(eng::Vec2 p, eng::GameObject* hit);
  void spawnAt(const eng::TemplatePtr& t, eng::Vec2 p);
  /// Starts a move of the wrapper about a world point (its pictures' middle when none is given).
  /// Returns false when a move of its own still has most of its way to go (mashing does not restart it).
  bool wobble(eng::GameObject& wrapper, Kind kind, const eng::Vec2* pivot = nullptr);
  bool bouncePuppy(Kind kind);
  void animate();
  void dim();
  void undimAll();
  void settleAll();
  void say(const eng::AudioClipPtr& clip, bool sparkle);

  std::vector<Wobble> wobbles_;
  struct Dimmed {
    eng::Ref<eng::SpriteRenderer> picture;
    eng::Color own;
  };
  std::vector<Dimmed> dim_;
  std::vector<signed char> liveWas_;  // per dimmed wrapper: -1 not looked at yet, else whether it was live
  std::vector<eng::Ref<eng::GameObject>> sparkles_;
  double lastSay_ = -1e9, lastSpawn_ = -1e9, lastSparkleSound_ = -1e9;
  size_t nextGiggle_ = 0;
};
