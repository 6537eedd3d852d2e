/*
 * Serves a folder over HTTP or HTTPS on the loopback address, and can replace, delay, slow down or
 * cut short the answer for a chosen path. start() binds the port and leaves httplib listening on a
 * thread of its own. For each GET request handle() records it, copies the path's override, picks a
 * body and either hands it over whole or streams it in pieces. One mutex guards the overrides,
 * counters, headers and logger, which callers and httplib's workers share. stop() wakes sleeping
 * answers before it joins the thread.
 */
#include "tools/dev-server/DevServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

namespace devsrv {

namespace fs = std::filesystem;

namespace {

/// What the server sends as a body: a file's bytes or a generated pattern, maybe cut or slow.
struct Body {
  std::shared_ptr<const std::string> bytes;  // null: generated
  size_t total = 0;
  // Negative means no cut; 0 cuts before the first byte.
  long long cutAfter = -1;
  // Bytes per second; 0 or less sends at full speed.
  int trickle = 0;

  // A cut beyond the end is no cut: with 40 bytes in all and a cut after 100, this gives 40 and
  // cut() is false.
  size_t stopAt() const { return cutAfter >= 0 ? std::min(total, static_cast<size_t>(cutAfter)) : total; }
  bool cut() const { return stopAt() < total; }
  // Generated bytes depend on their offset alone, so pieces of any size join into the same text.
  std::string slice(size_t offset, size_t n) const {
    if (bytes) return bytes->substr(offset, n);
    std::string s(n, ' ');
    // Plain text lines of 64 characters, so a generated page can pass for a document.
    for (size_t i = 0; i < n; ++i) {
      // Offset 0 gives 'a', offset 63 a line break, and offset 64 gives 'm', since 64 % 26 is 12.
      size_t at = offset + i;
      s[i] = at % 64 == 63 ? '\n' : static_cast<char>('a' + at % 26);
    }
    return s;
  }
};

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Compares whole path components, not text, so "/srv/www2" is not inside "/srv/www". Both paths
// must be canonical, as ".." and links are not resolved here. The root counts as inside itself.
bool inside(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (q == p.end() || *r != *q) return false;
  }
  return true;
}

}  // namespace

DevServer::DevServer(fs::path root) : root_(std::move(root)) {}

DevServer::DevServer(fs::path root, Tls tls) : root_(std::move(root)), tls_(std::make_unique<Tls>(std::move(tls))) {}

// Destroying a std::thread that is still joinable would end the program.
DevServer::~DevServer() { stop(); }

std::string DevServer::contentType(const std::string& fileName) {
  std::string ext = fs::path(fileName).extension().string();
  // Goes through unsigned char because tolower() is undefined for negative values, which a plain
  // char may hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::map<std::string, std::string> types = {
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".json", "application/json"},
  };
  auto it = types.find(ext);
  return it == types.end() ? "application/octet-stream" : it->second;
}

// Returns false with the reason in error_. Port 0 lets the system choose a free port, which url()
// then reports.
bool DevServer::start(int port) {
  if (running()) {
    error_ = "already running";
    return false;
  }
  std::error_code ec;
  // Resolved anew at each start, because resolve() compares canonical paths against it.
  canonicalRoot_ = fs::canonical(root_, ec);
  if (ec || !fs::is_directory(canonicalRoot_)) {
    error_ = "root is not a folder: " + root_.string();
    return false;
  }
  if (tls_) {
    server_ = std::make_unique<httplib::SSLServer>(tls_->certFile.c_str(), tls_->keyFile.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) {
    error_ = "server setup failed (certificate or key unreadable?)";
    server_.reset();
    return false;
  }
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
  server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The callback runs with the mutex held, so it must not call back into a method of this server
    // that locks it, such as requestCount(): that would deadlock.
    if (log_) log_(req.method + " " + req.path + " " + std::to_string(res.status));
  });
  // Idle keep-alive connections hold a worker; a short wait lets stop() finish promptly.
  server_->set_keep_alive_timeout(1);
  server_->set_tcp_nodelay(true);
  // httplib's default adds SO_REUSEPORT, which would let a second server share the port silently.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  const std::string host = "127.0.0.1";
  if (port == 0) {
    port_ = server_->bind_to_any_port(host);
  } else {
    port_ = server_->bind_to_port(host, port) ? port : -1;
  }
  if (port_ <= 0) {
    error_ = "cannot bind " + host + ":" + std::to_string(port);
    server_.reset();
    port_ = 0;
    return false;
  }
  stopping_ = false;
  // Binding came first, so port_ is final and clients can connect before this thread gets going.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only works once the accept loop runs; the socket already queues connections.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
    // Waits 5000 times 1 ms at the least before giving up on a loop that does not start.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  error_.clear();
  return true;
}

void DevServer::stop() {
  if (!running()) return;
  {
    // Set under the mutex so that a handler between checking the flag and going to sleep cannot
    // miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  server_->stop();
  // The thread uses server_, so it must have ended before the server is destroyed.
  thread_.join();
  server_.reset();
}

std::string DevServer::url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

// Applies to requests that arrive from now on; an answer already under way keeps the copy it took.
void DevServer::setOverride(const std::string& path, Override o) {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_[path] = std::move(o);
}

void DevServer::clearOverride(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_.erase(path);
}

void DevServer::clearOverrides() {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_.clear();
}

// Counts requests on arrival, before any delay, and those answered with 404 too.
int DevServer::requestCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

// Counts body bytes as they are handed to httplib, which can run ahead of what the client has
// received.
long long DevServer::bytesSent(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sent_.find(path);
  return it == sent_.end() ? 0 : it->second;
}

void DevServer::resetCounts() {
  std::lock_guard<std::mutex> lock(mutex_);
  counts_.clear();
  sent_.clear();
  lastHeaders_.clear();
}

std::multimap<std::string, std::string> DevServer::lastHeaders(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = lastHeaders_.find(path);
  return it == lastHeaders_.end() ? std::multimap<std::string, std::string>{} : it->second;
}

void DevServer::setLogger(std::function<void(const std::string&)> log) {
  std::lock_guard<std::mutex> lock(mutex_);
  log_ = std::move(log);
}

bool DevServer::sleepUnlessStopping(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for() returns the flag's value, so the result is true after the full sleep and false as
  // soon as stop() begins. The mutex is released while it waits.
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

// Turns a request path into a real file under the root; an empty path means there is none, and
// handle() answers 404.
fs::path DevServer::resolve(const std::string& requestPath) const {
  // httplib hands over the path percent-decoded, so "%2e%2e" arrives here as "..".
  if (requestPath.empty() || requestPath[0] != '/') return {};
  // A NUL would end the name early in the system calls, so the file opened would not be the one
  // checked.
  if (requestPath.find('\0') != std::string::npos || requestPath.find('\\') != std::string::npos) {
    return {};
  }
  fs::path p = canonicalRoot_;
  std::istringstream parts(requestPath);
  std::string seg;
  while (std::getline(parts, seg, '/')) {
    // Empty and "." segments change nothing, so "//a/./b" leads to a/b. A ".." is refused
    // outright, even where it would stay under the root.
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") return {};
    p /= seg;
  }
  std::error_code ec;
  if (fs::is_directory(p, ec)) p /= "index.html";
  // Symbolic links are followed, and then the real place must still be under the root.
  fs::path real = fs::canonical(p, ec);
  if (ec || !inside(canonicalRoot_, real) || !fs::is_regular_file(real, ec)) return {};
  return real;
}

void DevServer::handle(const httplib::Request& req, httplib::Response& res) {
  Override o;
  bool has = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[req.path];
    lastHeaders_[req.path] = {req.headers.begin(), req.headers.end()};
    auto it = overrides_.find(req.path);
    if (it != overrides_.end()) {
      // Works on a copy so that the lock is not held through the delay or the sending.
      o = it->second;
      has = true;
    }
  }
  if (o.delayMs > 0 && !sleepUnlessStopping(o.delayMs)) {
    res.status = 503;
    res.set_content("stopping\n", "text/plain");
    return;
  }

  Body body;
  std::string type = contentType(req.path);
  res.status = 200;
  // The first match wins: a given body, then a generated one, then a bare status or redirect, then
  // the file. An override with only headers, a delay, a cut or a trickle therefore still serves
  // the file, with those applied.
  if (has && o.body) {
    body.bytes = std::make_shared<const std::string>(*o.body);
    if (o.status) res.status = o.status;
  } else if (has && o.generatedBytes >= 0) {
    body.total = static_cast<size_t>(o.generatedBytes);
    if (o.status) res.status = o.status;
  } else if (has && (o.status != 0 || !o.location.empty())) {
    // A location without a status becomes a 302.
    res.status = o.status ? o.status : 302;
    // 204 and 304 answers have no body: one sent anyway stays on a kept-alive connection and is read
    // as the start of the next answer there.
    bool bodiless = res.status == 204 || res.status == 304;
    body.bytes = std::make_shared<const std::string>(bodiless ? "" : std::to_string(res.status) + "\n");
    type = "text/plain";
  } else {
    fs::path file = resolve(req.path);
    auto bytes = std::make_shared<std::string>();
    if (file.empty() || !readFile(file, *bytes)) {
      res.status = 404;
      *bytes = "not found\n";
      type = "text/plain";
    }
    body.bytes = std::move(bytes);
  }
  if (body.bytes) body.total = body.bytes->size();
  if (!o.location.empty()) res.set_header("Location", o.location);
  // Adds to a multimap, so a name given twice is sent twice, and a header set earlier is not
  // replaced.
  for (const auto& [name, value] : o.headers) res.headers.emplace(name, value);
  body.cutAfter = o.cutAfterBytes;
  body.trickle = o.trickleBytesPerSecond;

  // A complete body at full speed goes out in one go; the rest needs a provider that can pause or
  // stop midway.
  if (body.bytes && !o.chunked && !body.cut() && body.trickle <= 0) {
    res.set_content(*body.bytes, type);
    std::lock_guard<std::mutex> lock(mutex_);
    sent_[req.path] += static_cast<long long>(body.total);
    return;
  }
  // Writes one piece per call; false ends the answer there and closes the connection.
  auto piece = [this, body, path = req.path](size_t offset, size_t room, httplib::DataSink& sink) {
    // The offset must lie below stopAt(), or the unsigned subtraction would wrap; both providers
    // check that first.
    size_t n = std::min({room, body.stopAt() - offset, size_t{64 * 1024}});
    if (body.trickle > 0) {
      // Ten pieces a second: 1000 bytes per second gives 100 every 100 ms. Rates below 10 still
      // send one byte a turn.
      n = std::min(n, static_cast<size_t>(std::max(1, body.trickle / 10)));
      if (!sleepUnlessStopping(100)) return false;
    }
    std::string s = body.slice(offset, n);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sent_[path] += static_cast<long long>(s.size());
    }
    return sink.write(s.data(), s.size());
  };
  if (o.chunked) {
    // httplib calls the provider after handle() has returned, so the lambdas own copies of the
    // body, which share its bytes.
    res.set_chunked_content_provider(type, [body, piece](size_t offset, httplib::DataSink& sink) {
      if (offset >= body.stopAt()) {
        // Ending without done() leaves out the closing chunk, so the client can tell the answer
        // was broken off.
        if (body.cut()) return false;
        sink.done();
        return true;
      }
      return piece(offset, body.stopAt() - offset, sink);
    });
  } else {
    // Announces the full length even when the body is to be cut, so the client sees fewer bytes
    // than promised.
    res.set_content_provider(body.total, type, [body, piece](size_t offset, size_t length, httplib::DataSink& sink) {
      if (offset >= body.stopAt()) return false;
      return piece(offset, length, sink);
    });
  }
}

}  // namespace devsrv
