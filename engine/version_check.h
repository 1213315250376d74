// The remote version check: the local and remote version numbers, the HTTP fetch of the remote version
// file and the one worker thread that runs it while the update-check scene polls.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class VersionCheckWorker;

extern std::u16string g_VersionFilePath;
extern uint64_t g_LocalVersion;
extern std::u16string g_UpdateUrl;
// Set when there is no UpdateURL.dat: no check at all.
extern uint8_t g_NoUpdate;
// Calendar seconds of the last check's start; 0 = never.
extern int64_t g_LastUpdateCheckTime;
// 0 until a finished check has been collected on the main thread.
extern uint64_t g_RemoteVersion;
// The running check, null when none. Touched by the main thread only.
extern std::unique_ptr<VersionCheckWorker> g_VersionCheckThread;

// A check in progress must end within this bound at shutdown (the request's own limit is 2 s).
inline constexpr int kVersionCheckJoinBoundMs = 3000;
// A new check starts only this many seconds after the last one.
inline constexpr int64_t kUpdateCheckIntervalSeconds = 180;

// One GET of url; the reply body. Throws Exception (code 5, message: the URL and the reason) when no
// reply with status 200 arrives.
std::vector<uint8_t> HttpGet(const std::u16string& url, const std::atomic<bool>* cancel = nullptr);
// The remote version: the first line of the reply at url. Throws as HttpGet does, and
// std::invalid_argument / std::out_of_range when that line is not a version number.
uint64_t FetchRemoteVersion(const std::u16string& url, const std::atomic<bool>* cancel = nullptr);
// The version number in a reply body: line ends "\r\n" and "\r" become "\n", and the first line must be
// decimal digits only (leading zeros allowed) that fit 64 bits unsigned.
uint64_t ParseRemoteVersion(std::string body);
// Replaces every occurrence of find in text, scanning on after each replacement.
void ReplaceAllInString(std::string& text, const std::string& find, const std::string& replacement);

// g_LocalVersion := the first line of g_VersionFilePath when it is a whole (optionally signed) decimal
// number; otherwise it is left as it is and the log says why.
void ReadLocalVersion();
// Reads UpdateURL.dat beside the executable and starts the worker, at most once per interval.
void StartVersionCheck();
// True when no check is running: none was started or it has ended. An ended check is joined here and
// its result stored in g_RemoteVersion (its error, if any, goes to the log). Never blocks.
bool PollVersionCheck();
// Shutdown: asks a running check to stop and joins it within kVersionCheckJoinBoundMs; its result is
// dropped. True when no thread is left running.
bool StopVersionCheck();
// StopVersionCheck, then every global of this file back to its start value.
void ResetVersionCheckState();

// The worker thread and what it hands back. The result is read only after the thread has said it ended.
class VersionCheckWorker {
 public:
  explicit VersionCheckWorker(std::u16string url);
  ~VersionCheckWorker();
  VersionCheckWorker(const VersionCheckWorker&) = delete;
  VersionCheckWorker& operator=(const VersionCheckWorker&) = delete;

  // Zero-time test.
  bool HasEnded() const;
  // Asks the fetch to stop early, waits at most boundMs for the thread to end and joins it; false (the
  // thread is then left to finish alone) when it did not end in time.
  bool Join(int boundMs, bool cancel);
  // Valid once HasEnded: the version (0 on failure) and the failure's reason (empty on success).
  uint64_t Version() const;
  std::u16string Error() const;

 private:
  struct Shared;
  // The worker thread's procedure: fetches url and reports into shared.
  static void VersionCheckThread(std::shared_ptr<Shared> shared, std::u16string url);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};
