/*
 * Assigns the identifiers to static members of the classes that use them, so it needs no instance
 * of any.
 */
#include "main/GameIdentity.h"

#include "ads/MyAdsManager.h"
#include "app/DialogQuit.h"
#include "app/TermOfUse.h"

namespace game {

void applyIdentity(const GameIdentity& id) {
  MyAdsManager::BANNERID = id.bannerId;
  MyAdsManager::INTERSTITITALID = id.interstitialId;
  MyAdsManager::myURL = id.makerStorePage;
  DialogQuit::myURL = id.storePackage;
  TermOfUse::webHost = id.webHost;
}

}  // namespace game
