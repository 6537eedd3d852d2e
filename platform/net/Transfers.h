// The network thread of the web client: one libcurl multi handle driven away from the game thread, so
// that name look-ups, TLS handshakes and the loading of the CA certificates never cost a frame. The
// game thread hands transfers in and takes finished ones out; nothing of the game's state is touched
// here. No curl types appear in this header.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::net {

/// One transfer as the network thread runs it: its easy handle, the body received and, once done,
/// how it ended. Owned by the thread while it runs and by the game thread once it is handed back.
struct Transfer {
  enum class Body { Keep, Discard };
  Transfer(uint64_t id, Body body, size_t bodyLimit);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  const uint64_t id;
  const Body bodyKind;
  const size_t bodyLimit;
  void* easy = nullptr;  // the libcurl easy handle, freed with the transfer
  std::string body;
  bool overflow = false;   // the body passed bodyLimit and the transfer was stopped
  bool gotAnswer = false;  // a discarding transfer saw its first body byte and stopped there
  std::unique_ptr<char[]> errorText;  // libcurl's own wording (CURLOPT_ERRORBUFFER)
  // Once done:
  int result = 0;   // CURLcode
  long status = 0;  // HTTP status of the last answer

  static size_t onBody(char* data, size_t size, size_t count, void* self);
};

using TransferPtr = std::unique_ptr<Transfer>;

/// The thread and its multi handle. Every call is the game thread's and returns at once.
class Transfers {
 public:
  Transfers();
  /// Stops the thread; transfers still running are dropped.
  ~Transfers();
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  /// False when libcurl gave no multi handle (every transfer then fails at once).
  bool ok() const { return multi_ != nullptr; }
  /// Hands a transfer (its easy handle fully set up) to the thread.
  void add(TransferPtr t);
  /// Stops the transfer of this id if it still runs; one already finished comes back from take().
  void cancel(uint64_t id);
  /// The transfers finished since the last call, in the order they finished.
  std::vector<TransferPtr> take();

 private:
  void run();

  void* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<TransferPtr> incoming_;  // under mutex_
  std::vector<uint64_t> cancels_;      // under mutex_
  std::vector<TransferPtr> finished_;  // under mutex_
  bool stop_ = false;                  // under mutex_
  std::vector<TransferPtr> active_;    // the thread's own
  std::thread thread_;
};

}  // namespace eng::net
