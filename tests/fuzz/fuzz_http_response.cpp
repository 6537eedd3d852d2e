// Fuzz target: an answer from a broken or hostile server, as the web client hands it to a component.
// The first byte picks the kind of request (text, picture, discarded body) and a small or the usual
// body limit; the rest is sent back raw over loopback (status line, headers, body, cut anywhere).
// Whatever arrives, the request must end, and what a component may read must keep the promises of
// HttpRequest: an ok answer has a status below 400 and a body within its limit, an error has none.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RawHttpServer.h"

using eng::net::HttpRequest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsrv::RawHttpServer server;
  static eng::net::HttpClient client;
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  server.setAnswer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  eng::net::RequestOptions opts;
  opts.connectTimeout = std::chrono::milliseconds(2000);
  opts.totalTimeout = std::chrono::milliseconds(4000);
  if (pick & 4) {
    opts.maxBodyBytes = 256;
    opts.picture.maxBytes = 256;
    opts.picture.maxWidth = opts.picture.maxHeight = 16;
  }
  const std::string url = server.url("/fuzz");
  eng::net::HttpRequestPtr req;
  switch (pick % 3) {
    case 0:
      req = client.getText(url, opts);
      break;
    case 1:
      req = client.getPicture(url, opts);
      break;
    default:
      req = client.getDiscard(url, opts);
      break;
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (!req->done() && std::chrono::steady_clock::now() < until) {
    client.poll();
    if (!req->done()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  FUZZ_CHECK(req->done());  // the time-outs end every request
  FUZZ_CHECK(client.running() == 0);
  FUZZ_CHECK(req->ok() == req->error().empty());
  if (req->ok()) {
    FUZZ_CHECK(req->status() < 400);
    if (req->kind() == HttpRequest::Kind::Text) FUZZ_CHECK(req->body().size() <= opts.maxBodyBytes);
    if (req->kind() == HttpRequest::Kind::Picture) {
      FUZZ_CHECK(req->texture() != nullptr && req->body().empty());
      FUZZ_CHECK(req->texture()->width() <= opts.picture.maxWidth);
      FUZZ_CHECK(req->texture()->height() <= opts.picture.maxHeight);
    }
    if (req->kind() != HttpRequest::Kind::Text) FUZZ_CHECK(req->body().empty());
  } else {
    FUZZ_CHECK(req->body().empty() && req->texture() == nullptr);
  }
  return 0;
}
