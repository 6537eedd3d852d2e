/*
 * Runs two downloads along one path: onStart requests the settings record at once and sets a timer
 * for the end record, and fetchRecord passes each body to the parse method it was given. The parse
 * methods leave the reading of the text to RemoteRecord and apply what came back. Neither download
 * waits for the other, so the end record must not rely on the settings having been applied.
 */
#include "services/remote/LoadRemotePolicy.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Web.h"
#include "services/promo/LoadAdsInApp.h"
#include "services/promo/LoadXmlImage.h"
#include "services/remote/RemoteRecord.h"
#include "services/remote/ServerLink.h"

namespace {
// The loaders are looked up at the moment of each hand-off; a missing one skips that hand-off.
template <class T>
T* serviceComponent(eng::World& world) {
  return eng::componentOf<T>(world.find("LoadAdsApp"));
}
}  // namespace

void LoadRemotePolicy::onCreate() {
  gameObject().keepAcrossScenes();
  // Both addresses must be filled before onStart requests the first record; one that is already
  // set is kept.
  remote::defaultServerLink(world(), LinkServer, "remote/settings.txt");
  remote::defaultServerLink(world(), LinkServerForEnd, "remote/end.txt");
}

void LoadRemotePolicy::onStart() {
  RequestFromServer();
  invokeRepeating("delayEndDownload", kEndRecordDelay, kEndRecordDelay);
}

void LoadRemotePolicy::delayEndDownload() {
  // Ends the repeating timer from onStart, which makes this a single call. The log line below
  // marks the start of the request, not its answer.
  cancelInvoke();
  RequestFromServer2();
  eng::Log::line("DOWNLOAD END");
}

void LoadRemotePolicy::RequestFromServer() { startTask(WaitForRequestData(remote::serverLink(world(), LinkServer))); }

void LoadRemotePolicy::RequestFromServer2() {
  startTask(WaitForRequestData2(remote::serverLink(world(), LinkServerForEnd)));
}

eng::Task LoadRemotePolicy::WaitForRequestData(std::string url) {
  return fetchRecord(std::move(url), &LoadRemotePolicy::ParseDataServer);
}

eng::Task LoadRemotePolicy::WaitForRequestData2(std::string url) {
  return fetchRecord(std::move(url), &LoadRemotePolicy::ParseDataServerEnd);
}

// The address is taken by value because the coroutine is suspended during the download and needs
// its own copy. Both records overwrite StringDataJson, but parse runs with no suspension after the
// write, so it reads the body just stored.
eng::Task LoadRemotePolicy::fetchRecord(std::string url, void (LoadRemotePolicy::*parse)(const std::string&)) {
  auto* http = world().service<eng::net::Web>();
  if (!http) co_return;
  auto req = http->getText(url);
  auto& done = co_await req;
  if (!done.ok()) co_return;
  StringDataJson = done.body();
  (this->*parse)(StringDataJson);
}

void LoadRemotePolicy::ParseDataServer(const std::string& data) {
  remote::SettingsRecord r = remote::readSettingsRecord(data);
  // Applied in the order of the reading's steps; what the reading did not reach stays as it was.
  if (r.caseToUse) caseToUse = *r.caseToUse;
  if (r.loadTime) loadTime = *r.loadTime;
  if (r.showTime) showTime = *r.showTime;
  // The picture loader is given link, then id; the grid loader below is given ids, then link. All
  // four are strings, so the compiler is unlikely to catch a swap.
  if (auto* images = serviceComponent<LoadXmlImage>(world()); images && r.singlePicture) {
    images->ParseDataServer(r.singlePicture->link, r.singlePicture->storeId);
  }
  if (auto* feed = serviceComponent<LoadAdsInApp>(world()); feed && r.grid) {
    feed->ParseDataServer(r.grid->storeIds, r.grid->link);
  }
  // A value other than exactly "on" arrives as false and switches off, while a reading that
  // stopped earlier leaves both switches alone.
  if (r.privacyOn) BtPrivacyShow = *r.privacyOn ? ParentsControl::On : ParentsControl::Off;
  if (r.policyOn) PolicyShow = *r.policyOn ? PolicyControl::On : PolicyControl::Off;
}

void LoadRemotePolicy::ParseDataServerEnd(const std::string& data) {
  remote::EndRecord r = remote::readEndRecord(data);
  if (auto* images = serviceComponent<LoadXmlImage>(world()); images && r.singlePicture) {
    images->ParseDataServerEnd(r.singlePicture->link, r.singlePicture->storeId);
  }
  if (auto* feed = serviceComponent<LoadAdsInApp>(world()); feed && r.grid) {
    feed->ParseDataServerEnd(r.grid->storeIds, r.grid->link);
  }
}

ENG_COMPONENT(LoadRemotePolicy) {
  b.field("LinkServer", &LoadRemotePolicy::LinkServer)
      .field("LinkServerForEnd", &LoadRemotePolicy::LinkServerForEnd)
      .field("loadTime", &LoadRemotePolicy::loadTime)
      .field("showTime", &LoadRemotePolicy::showTime)
      .field("caseToUse", &LoadRemotePolicy::caseToUse)
      .field("BtPrivacyShow", &LoadRemotePolicy::BtPrivacyShow)
      .field("PolicyShow", &LoadRemotePolicy::PolicyShow)
      .method("delayEndDownload", &LoadRemotePolicy::delayEndDownload)
      .method("RequestFromServer", &LoadRemotePolicy::RequestFromServer)
      .method("RequestFromServer2", &LoadRemotePolicy::RequestFromServer2)
      .method("ParseDataServer", &LoadRemotePolicy::ParseDataServer)
      .method("ParseDataServerEnd", &LoadRemotePolicy::ParseDataServerEnd);
}
