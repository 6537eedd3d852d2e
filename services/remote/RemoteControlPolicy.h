// The privacy button and the policy popup, switched by the remote settings and by the network: the
// button is visible exactly while the device is online and the switch is on.
#pragma once
#include "platform/core/World.h"

class LoadRemotePolicy;
class TestConnect;

class RemoteControlPolicy : public eng::Component {
 public:
  eng::Ref<eng::GameObject> BtPrivacy;
  /// The popup governed by the remote switch at creation; may be empty.
  eng::Ref<eng::GameObject> PopUpPolicy_destroy;
  /// A second popup, shown only by ShowPopup.
  eng::Ref<eng::GameObject> PopUpPolicy2_dontDestroy;

  void onCreate() override;
  void onUpdate() override;

  void ShowPopup();

 private:
  bool buttonShown() const { return BtPrivacy && BtPrivacy->activeInScene(); }
  void setButton(bool on) {
    if (BtPrivacy) BtPrivacy->setActive(on);
  }

  eng::Ref<LoadRemotePolicy> RemoteCtrl;
  eng::Ref<::TestConnect> TestConnect;
};
