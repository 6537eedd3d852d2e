/*
 * Popup handlers registered by name: one opens the policy page through the device service, one
 * loads the next scene, and two dismiss the popup, by deactivating its object or by destroying it.
 */
#include "app/TermOfUse.h"

#include "platform/device/Device.h"

std::string TermOfUse::webHost = "https://www.tobbelwick.com";

void TermOfUse::OpenLinkHome() {
  if (lumo != Lumo::Lumo) return;
  auto* device = world().service<eng::Device>();
  if (!device) return;
  // Trailing slashes go because kPolicyPath starts with one; a host set with or without a slash
  // gives the same link.
  std::string host = webHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  device->openLink(host + kPolicyPath);
}

void TermOfUse::PressOK() { world().loadScene("HomeLoading"); }

void TermOfUse::ClosePopup() { gameObject().setActive(false); }

void TermOfUse::DestroyPopup() { world().destroy(&gameObject()); }

ENG_COMPONENT(TermOfUse) {
  b.field("lumo", &TermOfUse::lumo)
      .method("OpenLinkHome", &TermOfUse::OpenLinkHome)
      .method("PressOK", &TermOfUse::PressOK)
      .method("ClosePopup", &TermOfUse::ClosePopup)
      .method("DestroyPopup", &TermOfUse::DestroyPopup);
}
