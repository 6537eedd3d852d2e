// The web client: HTTP and HTTPS through libcurl on a network thread of its own (platform/net/Transfers),
// whose finished transfers poll() takes once a frame on the game thread, with pictures decoded on a
// worker that poll() also collects from. No curl types appear here.
// Components see it only as eng::net::Web (platform/net/Web.h).
#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/net/PictureWorker.h"
#include "platform/net/Transfers.h"
#include "platform/net/Web.h"

namespace eng::net {

/// Settings of the client, fixed for its lifetime.
struct ClientSettings {
  /// The only identifying header sent: the game's name, no version, no device data.
  std::string userAgent = "Quillamere";
  /// CA certificates file (PEM) for verifying servers; empty uses libcurl's built-in default,
  /// which is the system store on desktop Linux. Android has no such file: ship one and set it.
  std::string caBundlePath;
  /// The CA certificates (PEM) themselves, handed to libcurl in memory (CURLOPT_CAINFO_BLOB); when set
  /// they are used instead of caBundlePath. Android reads them from the APK, so no file is copied out.
  std::string caBundle;
  /// Options of the get*() calls that take none.
  RequestOptions defaults;
  /// A picture whose decode runs longer than this is abandoned and fails.
  std::chrono::milliseconds decodeTimeout{2'000};
  /// After this many abandoned decodes, every further picture of the run fails at once.
  int maxAbandonedDecodes = 2;
};

class HttpClient;

/// One transfer of the client.
class HttpRequest final : public WebRequest {
 public:
  ~HttpRequest() override;
  void cancel() override;

 private:
  friend class HttpClient;
  HttpRequest(std::string url, Kind kind, const RequestOptions& opts);

  PictureLimits pictureLimits_;
  size_t bodyLimit_;
  HttpClient* client_ = nullptr;  // set while the transfer or the decode runs
  uint64_t transfer_ = 0;         // the id of its transfer while that runs
  PictureWorker::JobPtr decode_;  // while the picture is being decoded
};

using HttpRequestPtr = WebRequestPtr;

/// Runs requests through one libcurl multi handle on a network thread, started with the first request
/// (libcurl and its TLS library are set up then, not at start). Game thread only; never blocks: poll()
/// finishes the requests whose transfers completed and takes decoded pictures.
class HttpClient final : public Web {
 public:
  explicit HttpClient(ClientSettings settings = {});
  /// Cancels the requests still running (they read as done with "cancelled").
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  using Web::getDiscard;
  using Web::getPicture;
  using Web::getText;
  const RequestOptions& defaults() const override { return settings_.defaults; }
  WebRequestPtr getText(const std::string& url, const RequestOptions& opts) override;
  WebRequestPtr getPicture(const std::string& url, const RequestOptions& opts) override;
  WebRequestPtr getDiscard(const std::string& url, const RequestOptions& opts) override;

  /// Advances all transfers and collects decoded pictures; call once per frame. Completed
  /// requests become ready() here.
  void poll();
  /// Requests started and not yet finished, decoding pictures included.
  size_t running() const { return running_.size() + decoding_.size(); }
  const ClientSettings& settings() const { return settings_; }
  /// Decodes left behind because they ran past their time (tests).
  int abandonedDecodes() const { return pictures_.abandoned(); }
  /// Measures the decode time-out on `clock` instead of the steady clock (tests give it frames).
  void setDecodeClock(PictureWorker::Clock clock) { pictures_.setClock(std::move(clock)); }

  /// Whether this libcurl resolves host names without blocking the caller.
  static bool asyncNameResolution();

 private:
  friend class HttpRequest;
  WebRequestPtr start(const std::string& url, HttpRequest::Kind kind, const RequestOptions& opts);
  void complete(HttpRequest& req, Transfer& t);
  void finishPicture(HttpRequest& req, const PictureWorker::Job& job);
  void pictureFailed(HttpRequest& req, const std::string& error);
  void detach(HttpRequest& req);

  ClientSettings settings_;
  std::unordered_map<uint64_t, HttpRequest*> running_;  // by transfer id
  std::unordered_set<HttpRequest*> decoding_;
  uint64_t lastTransfer_ = 0;
  PictureWorker pictures_;
  std::unique_ptr<Transfers> net_;  // from the first request on; stopped before the settings go
};

}  // namespace eng::net
