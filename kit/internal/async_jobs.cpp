// The kit's loading worker pool and the main-thread completion queue; see async_jobs.h.
#include "kit/internal/async_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kit::detail {
namespace {

struct Job {
  int handle = 0;
  std::shared_ptr<HandleObject> object;
  std::function<bool()> work;
  std::function<bool()> finish;
  std::function<size_t()> finishBytes;
  bool workOk = false;
};

struct Pool {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Job> queue;
  std::deque<Job> done;
  std::vector<std::thread> threads;
  int busy = 0;
  bool stopping = false;
  std::atomic<bool> asyncOn{false};

  // A program that ends without shutting the kit down (a test or benchmark that loaded in the background)
  // still has its workers here: destroying a joinable thread would end it with std::terminate. Work not
  // yet started is dropped; a worker inside a load finishes it first.
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
      queue.clear();
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
  }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

void WorkerLoop(Pool& p) {
  std::unique_lock<std::mutex> lock(p.mutex);
  for (;;) {
    p.wake.wait(lock, [&] { return p.stopping || !p.queue.empty(); });
    if (p.queue.empty()) return;
    Job job = std::move(p.queue.front());
    p.queue.pop_front();
    ++p.busy;
    lock.unlock();
    // A handle deleted before its turn skips the work; its deleter is waiting in WaitForWork.
    if (FindAnyHandle(job.handle)) job.workOk = job.work();
    // The worker keeps no reference of its own: the last one must drop on the main thread, where a
    // texture may be destroyed and a sound must leave the mix at once. Until EndWork the object is kept
    // alive by the table or by a deleter waiting for this work.
    HandleObject* object = job.object.get();
    lock.lock();
    p.done.push_back(std::move(job));
    --p.busy;
    if (p.queue.empty() && p.busy == 0) p.idle.notify_all();
    lock.unlock();
    object->EndWork();
    lock.lock();
  }
}

void StartWorkersLocked(Pool& p) {
  if (!p.threads.empty()) return;
  p.stopping = false;
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
  for (unsigned i = 0; i < n; ++i) p.threads.emplace_back(WorkerLoop, std::ref(p));
}

void Finish(Job& job) {
  bool ok = job.workOk && FindAnyHandle(job.handle) && (!job.finish || job.finish());
  job.object->SetLoadState(ok ? 0 : -1);
}

}  // namespace

bool AsyncLoadEnabled() { return ThePool().asyncOn.load(); }
void SetAsyncLoadEnabled(bool on) { ThePool().asyncOn.store(on); }

int SubmitLoad(std::shared_ptr<HandleObject> object, std::function<bool()> work,
               std::function<bool()> finish, std::function<size_t()> finishBytes) {
  Pool& p = ThePool();
  object->SetLoadState(1);
  int handle = AddHandle(object);
  Job job{handle, object, std::move(work), std::move(finish), std::move(finishBytes), false};
  if (!p.asyncOn.load()) {
    job.workOk = job.work();
    Finish(job);
    return handle;
  }
  object->BeginWork();
  std::lock_guard<std::mutex> lock(p.mutex);
  StartWorkersLocked(p);
  p.queue.push_back(std::move(job));
  p.wake.notify_one();
  return handle;
}

// Runs every frame: a frame with nothing finished allocates nothing (a new deque allocates at once). Only
// this thread takes from the finished list, so what was there is still there at the swap; what the budget
// leaves goes back in front of anything finished meanwhile, keeping the order the work ended in.
void PumpLoadCompletions(size_t budgetBytes) {
  Pool& p = ThePool();
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.done.empty()) return;
  }
  std::deque<Job> done;
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    done.swap(p.done);
  }
  size_t spent = 0;
  while (!done.empty() && spent < budgetBytes) {
    Job job = std::move(done.front());
    done.pop_front();
    // Only a finish that will run hands anything over: a failed or deleted load costs nothing.
    if (job.finishBytes && job.workOk) spent += job.finishBytes();
    Finish(job);
  }
  if (done.empty()) return;
  std::lock_guard<std::mutex> lock(p.mutex);
  while (!p.done.empty()) {
    done.push_back(std::move(p.done.front()));
    p.done.pop_front();
  }
  p.done.swap(done);
}

void DrainLoads() {
  Pool& p = ThePool();
  {
    std::unique_lock<std::mutex> lock(p.mutex);
    p.idle.wait(lock, [&] { return p.queue.empty() && p.busy == 0; });
  }
  PumpLoadCompletions();
}

void FinishOneLoad(int handle) {
  std::shared_ptr<HandleObject> object = FindAnyHandle(handle);
  if (!object || object->LoadState() != 1) return;
  // BeginWork ran at the submit, so this also waits for a load still queued behind others.
  object->WaitForWork();
  Pool& p = ThePool();
  std::optional<Job> job;
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    const auto it = std::find_if(p.done.begin(), p.done.end(), [handle](const Job& j) { return j.handle == handle; });
    if (it == p.done.end()) return;
    job = std::move(*it);
    p.done.erase(it);
  }
  Finish(*job);
}

bool WaitForWorkersIdle(int timeoutMs) {
  Pool& p = ThePool();
  std::unique_lock<std::mutex> lock(p.mutex);
  return p.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return p.queue.empty() && p.busy == 0; });
}

void StopLoadWorkers() {
  Pool& p = ThePool();
  DrainLoads();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    p.stopping = true;
    threads.swap(p.threads);
  }
  p.wake.notify_all();
  for (std::thread& t : threads) t.join();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.stopping = false;
}

}  // namespace kit::detail
