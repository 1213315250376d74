// The kit's clocks: one monotonic microsecond source, real (steady_clock) or a manual one set by tests.
// DxGetTickMs is derived from the same source so the two never disagree.
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/dx_time.h"
#include "kit/testing/clock.h"

namespace {

std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualNowUs{0};
std::atomic<int64_t> g_manualStepUs{0};
std::mutex g_waitLogMutex;
std::vector<int> g_waitLog;

int64_t RealNowUs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  // +1 so the first reading is never 0: callers use 0 as "not started".
  return duration_cast<microseconds>(steady_clock::now() - start).count() + 1;
}

// The reading before the manual step is applied, so a test sees its start value on the first read.
int64_t ReadManualUs() { return g_manualNowUs.fetch_add(g_manualStepUs.load()); }

}  // namespace

int64_t DxGetTimeUs() { return g_manual.load() ? ReadManualUs() : RealNowUs(); }

int DxGetTickMs() { return static_cast<int>((DxGetTimeUs() / 1000) & 0x7FFFFFFF); }

void DxWaitMs(int milliseconds) {
  if (g_manual.load()) {
    {
      std::lock_guard<std::mutex> lock(g_waitLogMutex);
      g_waitLog.push_back(milliseconds);
    }
    if (milliseconds > 0) g_manualNowUs.fetch_add(static_cast<int64_t>(milliseconds) * 1000);
    return;
  }
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void kit::SleepBrieflyUs(int microseconds) {
  if (g_manual.load() || microseconds <= 0) return;
  // Linux lets a sleep run 50 us over by default: half of a 0.1 ms sleep. A frame's end found that late
  // would lengthen every frame, so this thread's slack drops to 1 us.
  thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)slackSet;
  std::this_thread::sleep_for(std::chrono::microseconds(std::min(microseconds, 100)));
}

namespace kit::testing {

void UseManualClock(int64_t startUs, int64_t advancePerReadUs) {
  {
    std::lock_guard<std::mutex> lock(g_waitLogMutex);
    g_waitLog.clear();
  }
  g_manualNowUs.store(startUs);
  g_manualStepUs.store(advancePerReadUs);
  g_manual.store(true);
}

void AdvanceClockUs(int64_t us) { g_manualNowUs.fetch_add(us); }

int64_t ManualClockNowUs() { return g_manualNowUs.load(); }

std::vector<int> WaitLog() {
  std::lock_guard<std::mutex> lock(g_waitLogMutex);
  return g_waitLog;
}

void UseRealClock() { g_manual.store(false); }

}  // namespace kit::testing
