// The remote version check. The worker thread writes only into its own shared record; the main thread
// copies the result into g_RemoteVersion after the worker has said, under the record's lock, that it ended.
#include "engine/version_check.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "engine/encoding.h"
#include "engine/exception.h"
#include "engine/game_folders.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"
#include "kit/http.h"
#include "kit/process.h"

// Start values live in ResetVersionCheckState.
std::u16string g_VersionFilePath;
uint64_t g_LocalVersion;
std::u16string g_UpdateUrl;
uint8_t g_NoUpdate;
int64_t g_LastUpdateCheckTime;
uint64_t g_RemoteVersion;
std::unique_ptr<VersionCheckWorker> g_VersionCheckThread;

namespace {

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// UpdateURL.dat is in the game's narrow character set, UTF-8 on this platform. Empty result when it does
// not convert.
std::u16string NarrowToWideUrl(const std::string& line) {
  if (IsAscii(line)) return AsciiToWide(line);
  // Pure ASCII needs no conversion. Otherwise the first call only measures the UTF-8 to UTF-16
  // result in bytes, and an answer under 2 (not one whole UTF-16 unit) counts as failure.
  const int bytes = DxConvertCodePage(65001, line.c_str(), 1200, nullptr, 0);
  if (bytes < 2) return {};
  std::u16string wide(static_cast<size_t>(bytes) / 2, u'\0');
  // The second call fills the buffer, whose size is given in bytes; the last unit is then dropped
  // as the terminator the measured size included.
  if (DxConvertCodePage(65001, line.c_str(), 1200, wide.data(), wide.size() * 2) < 0) return {};
  wide.resize(wide.size() - 1);
  return wide;
}

// A whole line of an optional sign and decimal digits, as a signed 64-bit number. Null on success, else
// what is wrong with the line.
const char* ParseSignedWhole(const std::string& text, int64_t& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars takes a '-' but not a '+', so a leading '+' is skipped here. A lone sign is caught
  // first so it gets its own message: "+" or "-" both give "holds no number", and "12a" stops
  // early and gives "not a decimal number".
  if (begin != end && *begin == '+') ++begin;
  if (begin == end || (*begin == '-' && begin + 1 == end)) return "the first line holds no number";
  auto [stop, error] = std::from_chars(begin, end, value);
  if (error == std::errc::result_out_of_range) return "the number does not fit in 64 bits";
  if (error != std::errc() || stop != end) return "the first line is not a decimal number";
  return nullptr;
}

}  // namespace

void ReplaceAllInString(std::string& text, const std::string& find, const std::string& replacement) {
  // An empty find would match at the same place forever.
  if (find.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains find is not
  // replaced again; "a\r\n\r\nb" with "\r\n" to "\n" gives "a\n\nb".
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
    text.replace(at, find.size(), replacement);
}

std::vector<uint8_t> HttpGet(const std::u16string& url, const std::atomic<bool>* cancel) {
  kit::HttpReply reply = kit::HttpGet(url, cancel);
  if (!reply.completed) throw Exception{url + u": " + AsciiToWide(reply.error), 5};
  if (reply.status != 200)
    throw Exception{url + u": status " + AsciiToWide(std::to_string(reply.status)), 5};
  return std::vector<uint8_t>(reply.body.begin(), reply.body.end());
}

uint64_t ParseRemoteVersion(std::string body) {
  // "\r\n" goes first so it becomes one "\n", not two; after this, the first line of "42\r\n" is
  // "42", not "42\r".
  ReplaceAllInString(body, "\r\n", "\n");
  ReplaceAllInString(body, "\r", "\n");
  const std::string first = body.substr(0, body.find('\n'));
  // Digits only: a sign would let "-1" wrap to the largest version and always start the updater.
  for (char c : first)
    if (c < '0' || c > '9') throw std::invalid_argument("the first line is not a version number");
  // An empty line passes the digit loop, hence this separate test.
  if (first.empty()) throw std::invalid_argument("the first line is empty");
  uint64_t value = 0;
  auto [stop, error] = std::from_chars(first.data(), first.data() + first.size(), value);
  // With digits only, from_chars can fail only by overflow; leading zeros are fine, so "007" gives
  // 7.
  if (error != std::errc()) throw std::out_of_range("the version number is too large");
  return value;
}

uint64_t FetchRemoteVersion(const std::u16string& url, const std::atomic<bool>* cancel) {
  const std::vector<uint8_t> body = HttpGet(url, cancel);
  return ParseRemoteVersion(std::string(body.begin(), body.end()));
}

void ReadLocalVersion() {
  std::string reason;
  const std::optional<std::string> line = kit::ReadFirstLine(g_VersionFilePath, 4096, &reason);
  int64_t value = 0;
  // ParseSignedWhole runs only on a line that was read; otherwise the reason comes from
  // ReadFirstLine (which reads at most 4096 bytes).
  const char* wrong = line ? ParseSignedWhole(*line, value) : nullptr;
  if (line && !wrong) {
    g_LocalVersion = static_cast<uint64_t>(value);
    return;
  }
  // The version stays 0 as before; the line says why, since 0 makes any remote version start the updater.
  kit::LogAddUtf8("Version.dat unreadable: " + (wrong ? std::string(wrong) : reason) + " (treated as version 0)");
}

void StartVersionCheck() {
  const std::optional<std::string> line = kit::ReadFirstLine(GetExeFolder() + u"/UpdateURL.dat");
  if (!line) {
    // The URL and the check time are left as they were.
    g_NoUpdate = 1;
    return;
  }
  g_UpdateUrl = NarrowToWideUrl(*line);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The first check is always due. A clock that moved back is not due. With the last check at
  // 1000, now = 1150 waits, and now = 1180 starts.
  const bool due = g_LastUpdateCheckTime == 0 ||
                   (now >= g_LastUpdateCheckTime && now - g_LastUpdateCheckTime >= kUpdateCheckIntervalSeconds);
  if (!due) return;
  // The start time is stored before the worker runs, so a failed check also waits the full
  // interval.
  g_LastUpdateCheckTime = now;
  g_RemoteVersion = 0;
  // While a worker still exists no second one starts, yet the time and the remote version above
  // are reset all the same.
  if (!g_VersionCheckThread) g_VersionCheckThread = std::make_unique<VersionCheckWorker>(g_UpdateUrl);
}

bool PollVersionCheck() {
  if (!g_VersionCheckThread) return true;
  if (!g_VersionCheckThread->HasEnded()) return false;
  // The thread has already said it ended, so this only waits for the thread to exit.
  g_VersionCheckThread->Join(kVersionCheckJoinBoundMs, false);
  const std::u16string error = g_VersionCheckThread->Error();
  if (error.empty()) {
    g_RemoteVersion = g_VersionCheckThread->Version();
  } else {
    kit::LogAdd(u"Version check failed: " + error);
  }
  // The worker's destructor then finds the thread joined and returns at once.
  g_VersionCheckThread.reset();
  return true;
}

bool StopVersionCheck() {
  if (!g_VersionCheckThread) return true;
  const bool joined = g_VersionCheckThread->Join(kVersionCheckJoinBoundMs, true);
  if (!joined) kit::LogAdd(u"Version check: the request did not stop in time at shutdown.");
  // After a detach the destructor's Join also returns at once, since the thread is no longer
  // joinable.
  g_VersionCheckThread.reset();
  return joined;
}

void ResetVersionCheckState() {
  StopVersionCheck();
  g_VersionFilePath.clear();
  g_LocalVersion = 0;
  g_UpdateUrl.clear();
  g_NoUpdate = 0;
  g_LastUpdateCheckTime = 0;
  g_RemoteVersion = 0;
}

// Co-owned by the worker object and its thread through shared_ptr, so a detached thread still
// writes into a live record after the worker object is gone.
struct VersionCheckWorker::Shared {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::condition_variable endedSignal;
  bool ended = false;
  uint64_t version = 0;
  std::u16string error;
};

VersionCheckWorker::VersionCheckWorker(std::u16string url)
    : shared_(std::make_shared<Shared>()), thread_(VersionCheckThread, shared_, std::move(url)) {}

VersionCheckWorker::~VersionCheckWorker() { Join(kVersionCheckJoinBoundMs, true); }

// On failure the version stays 0. All three results are written under the lock before the signal,
// so a waiter never sees ended without them.
void VersionCheckWorker::VersionCheckThread(std::shared_ptr<Shared> shared, std::u16string url) {
  uint64_t version = 0;
  std::u16string error;
  try {
    version = FetchRemoteVersion(url, &shared->cancel);
  } catch (const Exception& e) {
    error = e.message + u" (code " + AsciiToWide(std::to_string(e.code)) + u")";
  } catch (const std::exception& e) {
    error = AsciiToWide(e.what());
  }
  std::lock_guard<std::mutex> lock(shared->mutex);
  shared->version = version;
  shared->error = error;
  shared->ended = true;
  shared->endedSignal.notify_all();
}

bool VersionCheckWorker::HasEnded() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->ended;
}

bool VersionCheckWorker::Join(int boundMs, bool cancel) {
  if (!thread_.joinable()) return true;
  // The flag is set before waiting, so the fetch can give up within the bound.
  if (cancel) shared_->cancel.store(true);
  bool ended;
  {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // With the predicate, false means the bound ran out while ended was still false.
    ended = shared_->endedSignal.wait_for(lock, std::chrono::milliseconds(boundMs),
                                           [this] { return shared_->ended; });
  }
  if (!ended) {
    // Only the shared record, which the thread co-owns, is touched from here on.
    thread_.detach();
    return false;
  }
  thread_.join();
  return true;
}

uint64_t VersionCheckWorker::Version() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->version;
}

std::u16string VersionCheckWorker::Error() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->error;
}
