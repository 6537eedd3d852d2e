// Help that grows while a step waits, on game time: after a while with no touch the step's hint pulses
// and its prompt is spoken once; a little later a see-through hand shows the step slowly, carrying a
// ghost of the tool to its target, rubbing over the area or tapping the object, again and again with
// longer rests after a few. Any touch puts it all away at once and starts the clock again.
//
// One per level, on its own object at the origin (unturned, unscaled), with an audio source for the
// prompts. The hand and the ghost tool are this object's own children and take no input.
#pragma once
#include <vector>

#include "play/hints/Shapes.h"
#include "play/hints/StepHint.h"

class GhostHand : public eng::Component {
 public:
  /// The hand's picture; its centre is the fingertip.
  eng::Ref<eng::GameObject> hand;
  /// The see-through copy of the tool the hand carries; its picture is the tool's, set at each show.
  eng::Ref<eng::GameObject> tool;

  // Seconds of game time without a touch.
  static constexpr double kPulseAfter = 4;
  static constexpr double kShowAfter = 8;
  static constexpr double kShowEvery = 8;
  static constexpr int kShowsBeforeRest = 3;
  static constexpr double kRestAfterShows = 24;  // from the start of the last show of a round
  static constexpr float kPulseGrowth = 0.22f;   // the hint grows by this share at the top of a pulse
  static constexpr float kPulsePeriod = 1.0f;
  static constexpr float kHandAlpha = 0.8f;
  static constexpr float kToolAlpha = 0.45f;

  void onCreate() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

  /// Called by each StepHint that names this ghost when it is enabled.
  void join(StepHint& hint);
  /// The step whose help runs now; null when none waits.
  StepHint* running() const { return running_.get(); }
  /// A show is on screen now.
  bool showing() const { return showing_; }

  /// One show of a step: where the finger goes when, worked out when it starts.
  struct Show {
    StepHint::Action action = StepHint::Action::Drag;
    eng::Vec2 start, end, bend;  // fingertip at the start, at the target, and the curve's control point
    eng::Vec2 reach;             // a rub's half stroke, across and up
    float length = 0;            // seconds
  };
  struct Frame {
    eng::Vec2 finger;
    float handScale = 1;
    float fade = 0;  // 0 unseen, 1 fully shown
  };
  /// The hand at `t` seconds into a show.
  static Frame at(const Show& show, float t);
  static Show plan(const StepHint& hint);

 private:
  void pick();
  /// The hint grows and shrinks, `t` seconds into its pulse.
  void pulse(double t);
  void restart();
  void stopHelp();
  void startShow();
  void pose(float t);
  void hideGhost();

  std::vector<eng::Ref<StepHint>> hints_;
  eng::Ref<StepHint> running_;
  double idleFrom_ = 0;  // game time of the last touch or of the step's start
  double nextShow_ = kShowAfter;
  int shows_ = 0;
  bool showing_ = false;
  double showFrom_ = 0;
  Show show_;
  bool pulsing_ = false;
  bool prompted_ = false;
  eng::Ref<eng::GameObject> pulsed_;
  hints::Rest pulseRest_;
  eng::Color handColor_;
};
