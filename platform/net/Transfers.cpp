#include "platform/net/Transfers.h"

#include "platform/net/Curl.h"

#include <algorithm>

namespace eng::net {

namespace {
// Transfers exist only once the web client has loaded the library.
const CurlApi& lib() { return *curlApi(); }
}  // namespace

Transfer::Transfer(uint64_t id, Body body, size_t bodyLimit)
    : id(id), bodyKind(body), bodyLimit(bodyLimit), errorText(new char[CURL_ERROR_SIZE]) {
  errorText[0] = '\0';
}

Transfer::~Transfer() {
  if (easy) lib().easy_cleanup(static_cast<CURL*>(easy));
}

size_t Transfer::onBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<Transfer*>(self);
  const size_t n = size * count;
  if (t->bodyKind == Body::Discard) {
    // The answer is here and its status known: nothing of the body is needed.
    t->gotAnswer = true;
    return 0;
  }
  if (n > t->bodyLimit - std::min(t->bodyLimit, t->body.size())) {
    // Returning less than n makes libcurl stop the transfer at once.
    t->overflow = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

Transfers::Transfers() : multi_(lib().multi_init()) {
  if (multi_) thread_ = std::thread([this] { run(); });
}

Transfers::~Transfers() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    lib().multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
  }
  for (auto& t : active_) lib().multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(t->easy));
  active_.clear();
  if (multi_) lib().multi_cleanup(static_cast<CURLM*>(multi_));
}

void Transfers::add(TransferPtr t) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(t));
  }
  lib().multi_wakeup(static_cast<CURLM*>(multi_));
}

void Transfers::cancel(uint64_t id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancels_.push_back(id);
  }
  lib().multi_wakeup(static_cast<CURLM*>(multi_));
}

std::vector<TransferPtr> Transfers::take() {
  std::vector<TransferPtr> out;
  std::lock_guard<std::mutex> lock(mutex_);
  out.swap(finished_);
  return out;
}

void Transfers::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<TransferPtr> adds, done;
  std::vector<uint64_t> cancels;
  auto finish = [&](std::vector<TransferPtr>::iterator it) {
    // The handle is let go here, on the thread that ran it; the game thread gets only the results.
    lib().multi_remove_handle(multi, static_cast<CURL*>((*it)->easy));
    lib().easy_cleanup(static_cast<CURL*>((*it)->easy));
    (*it)->easy = nullptr;
    TransferPtr t = std::move(*it);
    active_.erase(it);
    return t;
  };
  while (true) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      adds.swap(incoming_);
      cancels.swap(cancels_);
    }
    for (TransferPtr& t : adds) {
      if (lib().multi_add_handle(multi, static_cast<CURL*>(t->easy)) != CURLM_OK) {
        t->result = CURLE_FAILED_INIT;
        done.push_back(std::move(t));
        continue;
      }
      active_.push_back(std::move(t));
    }
    adds.clear();
    // After the adds: a request cancelled in the frame that started it comes in the same batch as
    // its start, and must not then run to its end. Ids are never reused.
    for (uint64_t id : cancels) {
      auto it = std::find_if(active_.begin(), active_.end(), [&](const TransferPtr& t) { return t->id == id; });
      if (it != active_.end()) finish(it);  // dropped: the game thread has forgotten it
    }
    cancels.clear();

    int stillRunning = 0;
    lib().multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = lib().multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active_.begin(), active_.end(),
                             [&](const TransferPtr& t) { return t->easy == msg->easy_handle; });
      if (it == active_.end()) continue;
      (*it)->result = msg->data.result;
      lib().easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &(*it)->status);
      done.push_back(finish(it));
    }
    if (!done.empty()) {
      std::lock_guard<std::mutex> lock(mutex_);
      for (TransferPtr& t : done) finished_.push_back(std::move(t));
      done.clear();
    }
    // Until there is socket work, a time-out of libcurl's or a wake-up from the game thread.
    lib().multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace eng::net
