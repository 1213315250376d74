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

// The clock tests drive, read from any thread (loaders and the audio feeder ask the time too). Atomics and a
// mutex do not take = {}: UseManualClock sets every field, UseRealClock turns it off.
struct ManualClock {
  std::atomic<bool> on{false};
  std::atomic<int64_t> nowUs{0};
  std::atomic<int64_t> stepUs{0};  // added after each reading
  std::mutex waitLogMutex;
  std::vector<int> waitLog;  // DxWaitMs arguments while on; guarded by waitLogMutex
};

ManualClock manual;

int64_t RealNowUs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  // +1 so the first reading is never 0: callers use 0 as "not started".
  return duration_cast<microseconds>(steady_clock::now() - start).count() + 1;
}

// The reading before the manual step is applied, so a test sees its start value on the first read.
int64_t ReadManualUs() { return manual.nowUs.fetch_add(manual.stepUs.load()); }

}  // namespace

int64_t DxGetTimeUs() { return manual.on.load() ? ReadManualUs() : RealNowUs(); }

int DxGetTickMs() { return static_cast<int>((DxGetTimeUs() / 1000) & 0x7FFFFFFF); }

void DxWaitMs(int milliseconds) {
  if (manual.on.load()) {
    {
      std::lock_guard<std::mutex> lock(manual.waitLogMutex);
      manual.waitLog.push_back(milliseconds);
    }
    if (milliseconds > 0) manual.nowUs.fetch_add(static_cast<int64_t>(milliseconds) * 1000);
    return;
  }
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void kit::SleepBrieflyUs(int microseconds) {
  if (manual.on.load() || microseconds <= 0) return;
  // Linux lets a sleep run 50 us over by default: half of a 0.1 ms sleep. A frame's end found that late
  // would lengthen every frame, so this thread's slack drops to 1 us.
  thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)slackSet;
  std::this_thread::sleep_for(std::chrono::microseconds(std::min(microseconds, 100)));
}

namespace kit::testing {

void UseManualClock(int64_t startUs, int64_t advancePerReadUs) {
  {
    std::lock_guard<std::mutex> lock(manual.waitLogMutex);
    manual.waitLog.clear();
  }
  manual.nowUs.store(startUs);
  manual.stepUs.store(advancePerReadUs);
  manual.on.store(true);
}

void AdvanceClockUs(int64_t us) { manual.nowUs.fetch_add(us); }

int64_t ManualClockNowUs() { return manual.nowUs.load(); }

std::vector<int> WaitLog() {
  std::lock_guard<std::mutex> lock(manual.waitLogMutex);
  return manual.waitLog;
}

void UseRealClock() { manual.on.store(false); }

}  // namespace kit::testing
