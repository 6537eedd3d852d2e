// The privacy notice frame, shown until acknowledged once ("PrivacyFrame"), and the privacy popup
// that screen-layer buttons open and close.
#pragma once
#include "platform/core/World.h"

class PrivacyManager : public eng::Component {
 public:
  eng::Ref<eng::GameObject> popPrivacy;
  eng::Ref<eng::GameObject> framePrivacy;

  void onStart() override;
  /// 0 shows the popup, 1 acknowledges the notice, 2 hides the popup; anything else does nothing.
  void TriggerButtons(int but);
};
