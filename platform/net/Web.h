// Web requests as the game's components see them: HTTP and HTTPS GET of text, of a picture, or of
// an answer whose body is dropped, awaited by a component's task. The client behind it runs the
// transfers and decodes pictures away from the frame.
#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Task.h"
#include "platform/core/Texture.h"
#include "platform/net/PictureLimits.h"

namespace eng::net {

/// Settings of one request. Every bound has a finite default (docs/net.md lists them).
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
  /// getPicture(): picture.maxBytes is the body limit instead of maxBodyBytes, and the declared
  /// size must stay within the other limits.
  PictureLimits picture;
};

/// One GET, shared between the client (while it runs) and its owner; the owner awaits it with
/// `co_await req` in a task. Dropping the last reference cancels it. Read results once ready().
class WebRequest : public Awaitable {
 public:
  enum class Kind { Text, Picture, Discard };

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// True once the request has finished, with a result or an error.
  bool ready() const override { return done_; }
  bool done() const { return done_; }
  /// Finished without an error: status below 400, body within its limit, picture decoded.
  bool ok() const { return done_ && error_.empty(); }
  /// HTTP status of the last answer (after redirects); 0 when no answer came.
  long status() const { return status_; }
  /// Short text of what went wrong ("HTTP status 404", "timed out", "body too large", ...);
  /// empty when ok(). detail() adds the transport's own wording for logs.
  const std::string& error() const { return error_; }
  const std::string& detail() const { return detail_; }
  /// The body of a text request; empty on an error, for discarding requests and for pictures.
  const std::string& body() const { return body_; }
  /// The decoded picture of a picture request that is ok(); null otherwise.
  const TexturePtr& texture() const { return texture_; }
  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }

  /// Stops the transfer (or the picture's decode) now; the request is then done with the error
  /// "cancelled". Does nothing once done.
  virtual void cancel() = 0;

 protected:
  WebRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}
  void finish(std::string error, std::string detail);

  std::string url_;
  Kind kind_;
  bool done_ = false;
  long status_ = 0;
  std::string error_;
  std::string detail_;
  std::string body_;
  TexturePtr texture_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

/// The web client as a service of the world (`world().service<eng::net::Web>()`).
class Web {
 public:
  virtual ~Web() = default;

  /// Options of the calls that take none.
  virtual const RequestOptions& defaults() const = 0;

  /// GET with the body kept as text.
  virtual WebRequestPtr getText(const std::string& url, const RequestOptions& opts) = 0;
  /// GET of a PNG or JPEG (or SVG, when opts.picture.svg), decoded into texture() off the frame.
  virtual WebRequestPtr getPicture(const std::string& url, const RequestOptions& opts) = 0;
  /// GET whose body is never read: any answer with a status below 400 is a success, whatever
  /// follows it (the connectivity probe). The time-outs still apply.
  virtual WebRequestPtr getDiscard(const std::string& url, const RequestOptions& opts) = 0;

  WebRequestPtr getText(const std::string& url) { return getText(url, defaults()); }
  WebRequestPtr getPicture(const std::string& url) { return getPicture(url, defaults()); }
  WebRequestPtr getDiscard(const std::string& url) { return getDiscard(url, defaults()); }
};

}  // namespace eng::net
