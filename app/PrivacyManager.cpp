/*
 * Shows the privacy frame at scene start until button 1 has been pressed, and opens and closes a
 * separate popup with buttons 0 and 2.
 */
#include "app/PrivacyManager.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

void PrivacyManager::onStart() {
  auto* prefs = world().service<eng::PrefStore>();
  // A missing store reads as 0, so the frame shows.
  int seen = prefs ? prefs->getInt("PrivacyFrame") : 0;
  eng::Log::line("PrivacyFrame: " + std::to_string(seen));
  if (framePrivacy) framePrivacy->setActive(seen != 1);
}

void PrivacyManager::TriggerButtons(int but) {
  switch (but) {
    case 0:
      if (popPrivacy) popPrivacy->setActive(true);
      break;
    case 1:
      // Stored so that the next onStart keeps the frame hidden.
      if (auto* prefs = world().service<eng::PrefStore>()) prefs->setInt("PrivacyFrame", 1);
      if (framePrivacy) framePrivacy->setActive(false);
      break;
    case 2:
      if (popPrivacy) popPrivacy->setActive(false);
      break;
    default:
      break;
  }
}

ENG_COMPONENT(PrivacyManager) {
  b.field("popPrivacy", &PrivacyManager::popPrivacy)
      .field("framePrivacy", &PrivacyManager::framePrivacy)
      .method("TriggerButtons", &PrivacyManager::TriggerButtons);
}
