// Web requests: HTTP and HTTPS GET of text or a picture, driven by poll() once a frame on the game
// thread and awaited by a component's task. No curl types appear here.
#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/core/Task.h"
#include "platform/core/Texture.h"
#include "platform/sdl/Images.h"

namespace eng::net {

/// Settings of one request. libcurl waits forever by default, so every bound has a finite default
/// (docs/net.md lists them).
struct RequestOptions {
  /// Time to set up the connection, name look-up and TLS handshake included.
  std::chrono::milliseconds connectTimeout{10'000};
  /// Time for the whole request, redirects and body included.
  std::chrono::milliseconds totalTimeout{30'000};
  /// A transfer that moves fewer than lowSpeedBytesPerSecond for lowSpeedTime fails (a stalled link).
  long lowSpeedBytesPerSecond = 100;
  std::chrono::seconds lowSpeedTime{15};
  /// Text bodies longer than this fail; the transfer stops as soon as the body passes it.
  size_t maxBodyBytes = 1u << 20;
  /// Redirects followed (http and https targets only); one more fails the request.
  int maxRedirects = 5;
  /// getPicture(): picture.maxBytes is the body limit instead of maxBodyBytes, and the decoded
  /// size must stay within picture.maxWidth x picture.maxHeight.
  PictureLimits picture;
};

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
};

class HttpClient;

/// One GET. Shared between the client (while it runs) and its owner; the owner awaits it with
/// `co_await req` in a task. Dropping the last reference cancels it. Read results once ready().
class HttpRequest : public Awaitable {
 public:
  enum class Kind { Text, Picture, Discard };

  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest() override;

  /// True once the request has finished, with a result or an error.
  bool ready() const override { return done_; }
  bool done() const { return done_; }
  /// Finished without an error: status below 400, body within its limit, picture decoded.
  bool ok() const { return done_ && error_.empty(); }
  /// HTTP status of the last answer (after redirects); 0 when no answer came.
  long status() const { return status_; }
  /// Short text of what went wrong ("HTTP status 404", "timed out", "body too large", ...);
  /// empty when ok(). detail() adds libcurl's own wording for logs.
  const std::string& error() const { return error_; }
  const std::string& detail() const { return detail_; }
  /// The body of a text request; empty on an error, for discarding requests and for pictures.
  const std::string& body() const { return body_; }
  /// The decoded picture of a picture request that is ok(); null otherwise.
  const TexturePtr& texture() const { return texture_; }
  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }

  /// Stops the transfer now; the request is then done with the error "cancelled".
  /// Does nothing once done.
  void cancel();

 private:
  friend class HttpClient;
  HttpRequest(std::string url, Kind kind, const RequestOptions& opts);
  void finish(std::string error, std::string detail);
  static size_t onBody(char* data, size_t size, size_t count, void* self);

  std::string url_;
  Kind kind_;
  PictureLimits pictureLimits_;
  size_t bodyLimit_;
  HttpClient* client_ = nullptr;  // set while the transfer runs
  void* easy_ = nullptr;          // the libcurl easy handle while the transfer runs
  bool done_ = false;
  bool overflow_ = false;
  long status_ = 0;
  std::string error_;
  std::string detail_;
  std::string body_;
  TexturePtr texture_;
  std::unique_ptr<char[]> curlError_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

/// Runs requests through one libcurl multi handle. Game thread only; never blocks: poll() does
/// whatever network work is ready and finishes the requests that completed.
class HttpClient {
 public:
  explicit HttpClient(ClientSettings settings = {});
  /// Cancels the requests still running (they read as done with "cancelled").
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// GET with the body kept as text.
  HttpRequestPtr getText(const std::string& url);
  HttpRequestPtr getText(const std::string& url, const RequestOptions& opts);
  /// GET of a PNG or JPEG, decoded into texture() when the request completes.
  HttpRequestPtr getPicture(const std::string& url);
  HttpRequestPtr getPicture(const std::string& url, const RequestOptions& opts);
  /// GET whose body is read and thrown away: only the outcome counts (the connectivity probe).
  /// No body limit applies; the time-outs still do.
  HttpRequestPtr getDiscard(const std::string& url);
  HttpRequestPtr getDiscard(const std::string& url, const RequestOptions& opts);

  /// Advances all transfers; call once per frame. Completed requests become ready() here.
  void poll();
  /// Requests started and not yet finished.
  size_t running() const { return running_.size(); }
  const ClientSettings& settings() const { return settings_; }

  /// Whether this libcurl resolves host names without blocking the caller.
  static bool asyncNameResolution();

 private:
  friend class HttpRequest;
  HttpRequestPtr start(const std::string& url, HttpRequest::Kind kind, const RequestOptions& opts);
  void complete(HttpRequest& req, int curlCode);
  void detach(HttpRequest& req);

  ClientSettings settings_;
  void* multi_ = nullptr;
  std::unordered_set<HttpRequest*> running_;
};

}  // namespace eng::net
