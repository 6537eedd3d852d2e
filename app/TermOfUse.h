// A terms popup: its buttons open the maker's privacy-policy page, accept and move on, or close it.
#pragma once
#include <string>

#include "platform/core/World.h"

class TermOfUse : public eng::Component {
 public:
  enum class Lumo { Lumo = 0 };
  Lumo lumo = Lumo::Lumo;

  void OpenLinkHome();
  void PressOK();
  void ClosePopup();
  void DestroyPopup();

  /// The maker's web host, set from the game's configuration at start.
  static std::string webHost;
  static constexpr const char* kPolicyPath = "/PrivacyPolicy.php";
};
