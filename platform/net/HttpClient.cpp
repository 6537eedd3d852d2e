/*
 * Turns each get call into a libcurl easy handle on one shared multi handle and carries it to a
 * finished request. start() checks the address and sets the limits, poll() drives the transfers,
 * and complete() sorts the outcome: text and discard requests end there, while a picture goes
 * through a header check to the worker and is finished by a later poll(). Requests in flight are
 * held as raw pointers in running_ or decoding_, so detach() must take a request out before it
 * finishes or dies.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdl/Images.h"

namespace eng::net {

namespace {

void globalInit() {
  // The flag is shared by all clients in the process, so libcurl's global set-up runs once however
  // many are built.
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (!HttpClient::asyncNameResolution()) {
      Log::line("net: libcurl resolves host names synchronously; a slow look-up will stall frames");
    }
  });
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

/// The scheme of a well-formed absolute URL, lower case; empty when the URL does not parse.
std::string schemeOf(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return {};
  std::string scheme;
  // With no flags set, libcurl neither guesses a missing scheme nor accepts one it does not
  // support: "example.com/x" yields an empty string here, and start() reports that as "bad
  // address".
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* s = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK && s) {
      scheme = lower(s);
      curl_free(s);
    }
  }
  curl_url_cleanup(u);
  return scheme;
}

// Gives the short text for error(); libcurl's own wording travels separately as the detail. HTTP
// errors and exceeded size limits never get this far, because complete() handles them first.
std::string errorText(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "timed out";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "host not found";
    case CURLE_COULDNT_CONNECT:
      return "connection failed";
    case CURLE_PEER_FAILED_VERIFICATION:
      return "certificate not trusted";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return "secure connection failed";
    case CURLE_PARTIAL_FILE:
      return "body cut short";
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "scheme not allowed";
    case CURLE_URL_MALFORMAT:
      return "bad address";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
      return "connection broken";
    default:
      return "request failed";
  }
}

}  // namespace

// ---- HttpRequest ----

void WebRequest::finish(std::string error, std::string detail) {
  error_ = std::move(error);
  detail_ = std::move(detail);
  // An error answer's body is never used, and neither is a partial one.
  if (!error_.empty()) {
    body_.clear();
    body_.shrink_to_fit();
    texture_.reset();
  }
  done_ = true;
}

HttpRequest::HttpRequest(std::string url, Kind kind, const RequestOptions& opts)
    : WebRequest(std::move(url), kind),
      pictureLimits_(opts.picture),
      bodyLimit_(kind == Kind::Picture ? opts.picture.maxBytes : opts.maxBodyBytes),
      curlError_(new char[CURL_ERROR_SIZE]) {
  // An empty first byte tells complete() that libcurl wrote no message, so it falls back to the
  // generic text for the code.
  curlError_[0] = '\0';
}

HttpRequest::~HttpRequest() {
  // The client and libcurl both hold raw pointers to this object. client_ is null once the request
  // has finished or the client is gone, so a late destruction touches neither.
  if (client_) client_->detach(*this);
}

void HttpRequest::cancel() {
  if (done_) return;
  if (client_) client_->detach(*this);
  finish("cancelled", {});
}

size_t HttpRequest::onBody(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<HttpRequest*>(self);
  const size_t n = size * count;
  if (r->kind_ == Kind::Discard) {
    // The answer is here and its status known: nothing of the body is needed.
    r->gotAnswer_ = true;
    // Taking fewer bytes than offered ends the transfer with a write error, which complete() turns
    // into success because gotAnswer_ is set. An answer with an empty body never comes here and
    // ends normally.
    return 0;
  }
  // Compares with the room left rather than adding sizes, so nothing can wrap around. With a limit
  // of 100 and 90 bytes held, the room is 10: a chunk of 10 is kept, one of 11 stops the transfer.
  if (n > r->bodyLimit_ - std::min(r->bodyLimit_, r->body_.size())) {
    // Returning less than n makes libcurl stop the transfer at once.
    r->overflow_ = true;
    return 0;
  }
  r->body_.append(data, n);
  return n;
}

// ---- HttpClient ----

bool HttpClient::asyncNameResolution() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && (info->features & CURL_VERSION_ASYNCHDNS) != 0;
}

HttpClient::HttpClient(ClientSettings settings)
    : settings_(std::move(settings)), pictures_(settings_.decodeTimeout, settings_.maxAbandonedDecodes) {
  globalInit();
  multi_ = curl_multi_init();
  if (!multi_) Log::line("net: libcurl multi handle unavailable; every request will fail");
}

HttpClient::~HttpClient() {
  // Copy first: finishing a request does not erase it from running_ here, detach() does.
  std::vector<HttpRequest*> left(running_.begin(), running_.end());
  left.insert(left.end(), decoding_.begin(), decoding_.end());
  for (HttpRequest* r : left) {
    detach(*r);
    r->finish("cancelled", {});
  }
  // The loop above has already removed each easy handle, as libcurl expects before the multi
  // handle goes.
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebRequestPtr HttpClient::getText(const std::string& url, const RequestOptions& opts) {
  return start(url, HttpRequest::Kind::Text, opts);
}
WebRequestPtr HttpClient::getPicture(const std::string& url, const RequestOptions& opts) {
  return start(url, HttpRequest::Kind::Picture, opts);
}
WebRequestPtr HttpClient::getDiscard(const std::string& url, const RequestOptions& opts) {
  return start(url, HttpRequest::Kind::Discard, opts);
}

WebRequestPtr HttpClient::start(const std::string& url, HttpRequest::Kind kind, const RequestOptions& opts) {
  // The constructor is private and open only to this class as a friend, so make_shared could not
  // call it. Each failure below returns this same object already done, so callers never get null.
  std::shared_ptr<HttpRequest> req(new HttpRequest(url, kind, opts));
  const std::string scheme = schemeOf(url);
  if (scheme.empty()) {
    req->finish("bad address", url);
    return req;
  }
  if (scheme != "http" && scheme != "https") {
    req->finish("scheme not allowed", scheme);
    return req;
  }
  if (!multi_) {
    req->finish("request failed", "no multi handle");
    return req;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    req->finish("request failed", "no easy handle");
    return req;
  }

  bool set = true;
  // After the first refused option the rest are skipped, and the one check of `set` below covers
  // them all.
  auto opt = [&](CURLoption o, auto v) { set = set && curl_easy_setopt(easy, o, v) == CURLE_OK; };
  opt(CURLOPT_URL, url.c_str());
  opt(CURLOPT_HTTPGET, 1L);
  // Lets poll() find the request again from a finished handle.
  opt(CURLOPT_PRIVATE, static_cast<void*>(req.get()));
  opt(CURLOPT_ERRORBUFFER, req->curlError_.get());
  opt(CURLOPT_WRITEFUNCTION, &HttpRequest::onBody);
  opt(CURLOPT_WRITEDATA, static_cast<void*>(req.get()));
  // Signals are no way to time out a resolver in a game; the threaded resolver needs none.
  opt(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
  opt(CURLOPT_PROTOCOLS_STR, "http,https");
  // The scheme check above sees only the first address; this holds redirect targets to the same
  // two schemes.
  opt(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  opt(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  opt(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  opt(CURLOPT_FOLLOWLOCATION, 1L);
  // libcurl reads -1 as no limit, so a negative setting is raised to 0, which follows no redirect.
  opt(CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, opts.maxRedirects)));
  // Stop at the status line of an answer of 400 or above: its body is never wanted.
  opt(CURLOPT_FAILONERROR, 1L);
  opt(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opts.connectTimeout.count()));
  opt(CURLOPT_TIMEOUT_MS, static_cast<long>(opts.totalTimeout.count()));
  opt(CURLOPT_LOW_SPEED_LIMIT, opts.lowSpeedBytesPerSecond);
  opt(CURLOPT_LOW_SPEED_TIME, static_cast<long>(opts.lowSpeedTime.count()));
  if (kind != HttpRequest::Kind::Discard) {
    // Fails early when the answer announces a longer body; onBody() catches the rest.
    opt(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req->bodyLimit_));
  }
  opt(CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes libcurl require that the certificate names the host asked for.
  opt(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caBundlePath.empty()) opt(CURLOPT_CAINFO, settings_.caBundlePath.c_str());
  // No cookie engine is ever switched on (no COOKIEFILE/COOKIEJAR), and nothing but the name goes out.
  opt(CURLOPT_USERAGENT, settings_.userAgent.c_str());

  if (!set) {
    curl_easy_cleanup(easy);
    req->finish("request failed", "libcurl refused an option");
    return req;
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    req->finish("request failed", "libcurl refused the transfer");
    return req;
  }
  // Set only once the multi handle has accepted the transfer; from here on cancel() and the
  // destructor go through detach(), which frees the handle.
  req->easy_ = easy;
  req->client_ = this;
  running_.insert(req.get());
  return req;
}

// Ends the client's hold on a request at either stage, transfer or decode, without marking it
// done; the caller finishes it or starts the next stage.
void HttpClient::detach(HttpRequest& req) {
  if (req.decode_) {
    pictures_.drop(req.decode_);
    req.decode_.reset();
  }
  decoding_.erase(&req);
  if (req.easy_) {
    // The handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(req.easy_));
    curl_easy_cleanup(static_cast<CURL*>(req.easy_));
  }
  req.easy_ = nullptr;
  req.client_ = nullptr;
  running_.erase(&req);
}

void HttpClient::poll() {
  // Comes before the early return below, since a request that is decoding is no longer in
  // running_.
  if (!decoding_.empty()) {
    for (const auto& job : pictures_.poll()) {
      // Requests still decoding hold their job; a dropped one is no longer listed.
      for (HttpRequest* r : decoding_) {
        if (r->decode_ == job) {
          finishPicture(*r, *job);
          // finishPicture() erases r from decoding_, which invalidates the loop's iterator, so the
          // loop must end here.
          break;
        }
      }
    }
  }
  if (running_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int stillRunning = 0;
  // onBody() runs inside this call, on the caller's thread.
  curl_multi_perform(multi, &stillRunning);
  int queued = 0;
  // complete() removes the easy handle, after which msg may no longer be read; its result is
  // therefore passed by value.
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    auto* req = reinterpret_cast<HttpRequest*>(priv);
    // Only requests in running_ still own their handle; a detached one was removed already.
    if (req && running_.count(req)) complete(*req, msg->data.result);
  }
}

void HttpClient::complete(HttpRequest& req, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  // Status and error text are gathered before detach() frees the easy handle. The status stays 0
  // when no answer came.
  curl_easy_getinfo(static_cast<CURL*>(req.easy_), CURLINFO_RESPONSE_CODE, &status);
  req.status_ = status;
  std::string detail = req.curlError_[0] ? req.curlError_.get() : curl_easy_strerror(code);
  detach(req);

  if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && status >= 400)) {
    req.finish("HTTP status " + std::to_string(status), detail);
    return;
  }
  // The write error that a discarding request caused itself, on an answer below 400, counts as
  // success.
  if (code == CURLE_WRITE_ERROR && req.gotAnswer_ && status > 0 && status < 400) {
    req.finish({}, {});
    return;
  }
  // A body over the limit shows up in two ways: onBody() stopped it, or its announced length was
  // already too long.
  if ((code == CURLE_WRITE_ERROR && req.overflow_) || code == CURLE_FILESIZE_EXCEEDED) {
    const std::string limit = "limit " + std::to_string(req.bodyLimit_) + " bytes";
    if (req.kind_ == HttpRequest::Kind::Picture) {
      Log::line("net: picture " + req.url_ + " refused: picture file too large (" + limit + ")");
      req.finish("picture file too large", limit);
    } else {
      req.finish("body too large", limit);
    }
    return;
  }
  if (code != CURLE_OK) {
    req.finish(errorText(code), detail);
    return;
  }
  if (req.kind_ == HttpRequest::Kind::Picture) {
    // The encoded bytes leave the request here, so body() stays empty for pictures.
    std::string bytes = std::move(req.body_);
    req.body_.clear();
    // Headers are checked here, cheaply; only a picture within every limit reaches the worker.
    if (std::string refused = checkPicture(bytes.data(), bytes.size(), req.pictureLimits_); !refused.empty()) {
      pictureFailed(req, refused);
      return;
    }
    // Must come before submit(): a stopped worker returns a finished job that its poll() never
    // lists, and the request would stay in decoding_ for good.
    if (pictures_.stopped()) {
      pictureFailed(req, "picture decoding stopped for this run");
      return;
    }
    req.decode_ = pictures_.submit(std::move(bytes), req.pictureLimits_);
    // detach() cleared this above; it is set again so that cancel() and the destructor can still
    // drop the decode.
    req.client_ = this;
    decoding_.insert(&req);
    return;
  }
  req.finish({}, {});
}

// Called from poll() with a job the worker has reported done; that list keeps the job alive when
// detach() releases the request's own pointer.
void HttpClient::finishPicture(HttpRequest& req, const PictureWorker::Job& job) {
  TexturePtr tex = PictureWorker::texture(job);
  std::string error = PictureWorker::error(job);
  detach(req);
  if (!tex) {
    pictureFailed(req, error.empty() ? "picture does not decode" : error);
    return;
  }
  tex->setName(req.url_);
  req.texture_ = std::move(tex);
  req.finish({}, {});
}

// Callers have detached the request already, so finishing it leaves no entry behind in running_ or
// decoding_.
void HttpClient::pictureFailed(HttpRequest& req, const std::string& error) {
  Log::line("net: picture " + req.url_ + " refused: " + error);
  req.finish(error, {});
}

}  // namespace eng::net
