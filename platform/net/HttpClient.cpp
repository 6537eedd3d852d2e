#include "platform/net/HttpClient.h"

#include "platform/net/Curl.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdl/Images.h"

namespace eng::net {

namespace {

// Only called once curlApi() gave the library.
const CurlApi& lib() { return *curlApi(); }

/// libcurl, loaded and set up by the first request; what it lacks is logged once.
const CurlApi* library(std::string& error) {
  static std::once_flag once;
  const CurlApi* api = curlApi(&error);
  std::call_once(once, [&] {
    if (!api) Log::line("net: " + error + "; every request will fail");
    else if (!HttpClient::asyncNameResolution())
      Log::line("net: libcurl resolves host names synchronously; a slow look-up holds up the other downloads");
  });
  return api;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

/// Whether the text starts as an absolute URL does (a scheme and a colon): what has none is no address
/// libcurl would take, so it is refused without loading libcurl (the probe of a game without a server).
bool startsWithScheme(const std::string& url) {
  size_t i = 0;
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' || url[i] == '.'))
    ++i;
  return i < url.size() && url[i] == ':';
}

/// The scheme of a well-formed absolute URL, lower case; empty when the URL does not parse.
std::string schemeOf(const std::string& url) {
  CURLU* u = lib().url();
  if (!u) return {};
  std::string scheme;
  if (lib().url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* s = nullptr;
    if (lib().url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK && s) {
      scheme = lower(s);
      lib().free(s);
    }
  }
  lib().url_cleanup(u);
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
      bodyLimit_(kind == Kind::Picture ? opts.picture.maxBytes : opts.maxBodyBytes) {}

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

// ---- HttpClient ----

bool HttpClient::asyncNameResolution() {
  const CurlApi* api = curlApi();
  const curl_version_info_data* info = api ? api->version_info(CURLVERSION_NOW) : nullptr;
  return info && (info->features & CURL_VERSION_ASYNCHDNS) != 0;
}

HttpClient::HttpClient(ClientSettings settings)
    : settings_(std::move(settings)), pictures_(settings_.decodeTimeout, settings_.maxAbandonedDecodes) {}

HttpClient::~HttpClient() {
  // Copy first: finishing a request does not erase it from running_ here, detach() does.
  std::vector<HttpRequest*> left(decoding_.begin(), decoding_.end());
  for (auto& [id, r] : running_) left.push_back(r);
  for (HttpRequest* r : left) {
    detach(*r);
    r->finish("cancelled", {});
  }
  net_.reset();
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
  std::shared_ptr<HttpRequest> req(new HttpRequest(url, kind, opts));
  if (!startsWithScheme(url)) {
    req->finish("bad address", url);
    return req;
  }
  std::string missing;
  if (!library(missing)) {
    req->finish("request failed", missing);
    return req;
  }
  const std::string scheme = schemeOf(url);
  if (scheme.empty()) {
    req->finish("bad address", url);
    return req;
  }
  if (scheme != "http" && scheme != "https") {
    req->finish("scheme not allowed", scheme);
    return req;
  }
  if (!net_) {
    net_ = std::make_unique<Transfers>();
    if (!net_->ok()) Log::line("net: libcurl multi handle unavailable; every request will fail");
  }
  if (!net_->ok()) {
    req->finish("request failed", "no multi handle");
    return req;
  }
  CURL* easy = lib().easy_init();
  if (!easy) {
    req->finish("request failed", "no easy handle");
    return req;
  }
  auto transfer = std::make_unique<Transfer>(
      ++lastTransfer_, kind == HttpRequest::Kind::Discard ? Transfer::Body::Discard : Transfer::Body::Keep,
      req->bodyLimit_);
  transfer->easy = easy;  // freed with the transfer from here on

  bool set = true;
  auto opt = [&](CURLoption o, auto v) { set = set && lib().easy_setopt(easy, o, v) == CURLE_OK; };
  opt(CURLOPT_URL, url.c_str());
  opt(CURLOPT_HTTPGET, 1L);
  opt(CURLOPT_ERRORBUFFER, transfer->errorText.get());
  opt(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  opt(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
  // Signals are no way to time out a resolver in a game; the threaded resolver needs none.
  opt(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
  opt(CURLOPT_PROTOCOLS_STR, "http,https");
  opt(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  opt(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  opt(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  opt(CURLOPT_FOLLOWLOCATION, 1L);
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
  opt(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caBundle.empty()) {
    // The settings outlive every transfer of the client, so libcurl need not copy the bundle.
    curl_blob blob{const_cast<char*>(settings_.caBundle.data()), settings_.caBundle.size(), CURL_BLOB_NOCOPY};
    opt(CURLOPT_CAINFO_BLOB, &blob);
  } else if (!settings_.caBundlePath.empty()) {
    opt(CURLOPT_CAINFO, settings_.caBundlePath.c_str());
  }
  // No cookie engine is ever switched on (no COOKIEFILE/COOKIEJAR), and nothing but the name goes out.
  opt(CURLOPT_USERAGENT, settings_.userAgent.c_str());

  if (!set) {
    req->finish("request failed", "libcurl refused an option");
    return req;
  }
  req->transfer_ = transfer->id;
  req->client_ = this;
  running_[transfer->id] = req.get();
  net_->add(std::move(transfer));
  return req;
}

void HttpClient::detach(HttpRequest& req) {
  if (req.decode_) {
    pictures_.drop(req.decode_);
    req.decode_.reset();
  }
  decoding_.erase(&req);
  if (req.transfer_) {
    running_.erase(req.transfer_);
    net_->cancel(req.transfer_);
  }
  req.transfer_ = 0;
  req.client_ = nullptr;
}

void HttpClient::poll() {
  if (!decoding_.empty()) {
    for (const auto& job : pictures_.poll()) {
      // Requests still decoding hold their job; a dropped one is no longer listed.
      for (HttpRequest* r : decoding_) {
        if (r->decode_ == job) {
          finishPicture(*r, *job);
          break;
        }
      }
    }
  }
  // Also with nothing running: a cancelled transfer that had finished is let go here, body and all.
  if (!net_) return;
  for (TransferPtr& t : net_->take()) {
    // A transfer whose request was cancelled meanwhile is only let go.
    auto it = running_.find(t->id);
    if (it == running_.end()) continue;
    HttpRequest* req = it->second;
    running_.erase(it);
    req->transfer_ = 0;
    req->client_ = nullptr;
    complete(*req, *t);
  }
}

void HttpClient::complete(HttpRequest& req, Transfer& t) {
  const auto code = static_cast<CURLcode>(t.result);
  const long status = t.status;
  req.status_ = status;
  std::string detail = t.errorText[0] ? t.errorText.get() : lib().easy_strerror(code);
  if (code == CURLE_FAILED_INIT) detail = "libcurl refused the transfer";

  if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && status >= 400)) {
    req.finish("HTTP status " + std::to_string(status), detail);
    return;
  }
  if (code == CURLE_WRITE_ERROR && t.gotAnswer && status > 0 && status < 400) {
    req.finish({}, {});
    return;
  }
  if ((code == CURLE_WRITE_ERROR && t.overflow) || code == CURLE_FILESIZE_EXCEEDED) {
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
    std::string bytes = std::move(t.body);
    // Headers are checked here, cheaply; only a picture within every limit reaches the worker.
    if (std::string refused = checkPicture(bytes.data(), bytes.size(), req.pictureLimits_); !refused.empty()) {
      pictureFailed(req, refused);
      return;
    }
    if (pictures_.stopped()) {
      pictureFailed(req, "picture decoding stopped for this run");
      return;
    }
    req.decode_ = pictures_.submit(std::move(bytes), req.pictureLimits_);
    req.client_ = this;
    decoding_.insert(&req);
    return;
  }
  req.body_ = std::move(t.body);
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
