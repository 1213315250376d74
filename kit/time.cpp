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

std::atomic<bool> manualClockOn{false};
std::atomic<int64_t> manualNowUs{0};
std::atomic<int64_t> manualStepUs{0};
std::mutex waitLogMutex;
std::vector<int> waitLog;

int64_t RealNowUs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  // +1 so the first reading is never 0: callers use 0 as "not started".
  return duration_cast<microseconds>(steady_clock::now() - start).count() + 1;
}

// The reading before the manual step is applied, so a test sees its start value on the first read.
int64_t ReadManualUs() { return manualNowUs.fetch_add(manualStepUs.load()); }

}  // namespace

int64_t DxGetTimeUs() { return manualClockOn.load() ? ReadManualUs() : RealNowUs(); }

int DxGetTickMs() { return static_cast<int>((DxGetTimeUs() / 1000) & 0x7FFFFFFF); }

void DxWaitMs(int milliseconds) {
  if (manualClockOn.load()) {
    {
      std::lock_guard<std::mutex> lock(waitLogMutex);
      waitLog.push_back(milliseconds);
    }
    if (milliseconds > 0) manualNowUs.fetch_add(static_cast<int64_t>(milliseconds) * 1000);
    return;
  }
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void kit::SleepBrieflyUs(int microseconds) {
  if (manualClockOn.load() || microseconds <= 0) return;
  // Linux lets a sleep run 50 us over by default: half of a 0.1 ms sleep. A frame's end found that late
  // would lengthen every frame, so this thread's slack drops to 1 us.
  thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)slackSet;
  std::this_thread::sleep_for(std::chrono::microseconds(std::min(microseconds, 100)));
}

namespace kit::testing {

void UseManualClock(int64_t startUs, int64_t advancePerReadUs) {
  {
    std::lock_guard<std::mutex> lock(waitLogMutex);
    waitLog.clear();
  }
  manualNowUs.store(startUs);
  manualStepUs.store(advancePerReadUs);
  manualClockOn.store(true);
}

void AdvanceClockUs(int64_t us) { manualNowUs.fetch_add(us); }

int64_t ManualClockNowUs() { return manualNowUs.load(); }

std::vector<int> WaitLog() {
  std::lock_guard<std::mutex> lock(waitLogMutex);
  return waitLog;
}

void UseRealClock() { manualClockOn.store(false); }

}  // namespace kit::testing
