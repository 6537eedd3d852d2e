/*
 * Looks up the settings and the connectivity probe once, at creation, sets the button and the
 * first popup from them, then corrects the button every frame. The popup is not looked at again,
 * so a policy value that arrives later does not change it here.
 */
#include "services/remote/RemoteControlPolicy.h"

#include "platform/device/Device.h"
#include "services/remote/LoadRemotePolicy.h"
#include "services/remote/TestConnect.h"

using Switch = LoadRemotePolicy::ParentsControl;
using Policy = LoadRemotePolicy::PolicyControl;

void RemoteControlPolicy::onCreate() {
  if (auto* services = world().find("LoadAdsApp")) {
    RemoteCtrl = services->get<LoadRemotePolicy>();
    // The leading "::" is needed because the member of the same name hides the class.
    TestConnect = services->get<::TestConnect>();
  }
  // Without the services object the switches keep their starting values: button off, policy on.
  setButton(RemoteCtrl && RemoteCtrl->BtPrivacyShow == Switch::On);
  if (PopUpPolicy_destroy) PopUpPolicy_destroy->setActive(!RemoteCtrl || RemoteCtrl->PolicyShow == Policy::On);
}

void RemoteControlPolicy::onUpdate() {
  auto* device = world().service<eng::Device>();
  bool network = device && device->networkReachable();
  if (!network) {
    // Clearing the flag keeps the button hidden when the network returns, until Connected is set
    // again.
    if (TestConnect) TestConnect->Connected = false;
    if (buttonShown()) setButton(false);
  }
  bool connected = network && TestConnect && TestConnect->Connected;
  if (!connected && buttonShown()) setButton(false);
  if (!connected) return;
  // Read anew each frame, so a settings record that arrives after creation still moves the button.
  bool on = RemoteCtrl && RemoteCtrl->BtPrivacyShow == Switch::On;
  // A button under an inactive parent is activated again every frame until the parent shows it.
  if (on && !buttonShown()) setButton(true);
  if (!on && buttonShown()) setButton(false);
}

void RemoteControlPolicy::ShowPopup() {
  if (PopUpPolicy2_dontDestroy) PopUpPolicy2_dontDestroy->setActive(true);
}

ENG_COMPONENT(RemoteControlPolicy) {
  b.field("BtPrivacy", &RemoteControlPolicy::BtPrivacy)
      .field("PopUpPolicy_destroy", &RemoteControlPolicy::PopUpPolicy_destroy)
      .field("PopUpPolicy2_dontDestroy", &RemoteControlPolicy::PopUpPolicy2_dontDestroy)
      .method("ShowPopup", &RemoteControlPolicy::ShowPopup);
}
