// The loading scene: counts the loading time from the remote settings, gives the interstitial its
// chance, and opens the play scene named by the preference "Scene".
#pragma once
#include "platform/core/Animator.h"
#include "platform/core/World.h"

class Loading : public eng::Component {
 public:
  void onStart() override;

  /// Timed calls.
  void startCaseone();
  void loadingCase();
  void doLoadingCount();

  /// The three sequences: advertisement first, during the loading, at once.
  void docase1();
  void docase2();
  void docase3();
  /// Opens the play scene and shows the interstitial, when one is ready.
  void ShowInterStitial();
  /// Opens "Play0" to "Play8" by the preference "Scene".
  void Next();

  // For tests.
  int getLoadTime() const { return loadTime; }
  int getShowTime() const { return showTime; }
  int getCaseToUse() const { return caseToUse; }
  int getTimeSpend() const { return timeSpend; }

 private:
  /// The cap allows a show and the current interstitial has loaded.
  bool interstitialReady() const;
  /// Shows the interstitial through the ad manager, at most once per loading scene.
  void showAd();
  /// 2 / loadTime, so that the 2-second animation spans the loading.
  float animationSpeed() const;
  void startAnimation();

  int loadTime = 5;
  int showTime = 2;
  int caseToUse = 2;
  int timeSpend = -1;
  eng::Ref<eng::GameObject> canvasPause;
  eng::Ref<eng::Animator> imageLoad;
  bool adShown = false;
};
