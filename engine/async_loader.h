// Per-frame step loaders: a queue of steps run against one kit file-read handle and a data record,
// advanced once a frame by the frame pump until the queue is empty. A step returns whether it is done and
// whether it started a kit operation the next step must wait for.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/load_wait.h"

// The file contents a loader's steps collect.
struct stLoadData {
  std::vector<uint8_t> Bytes;
};

namespace Tarvo::Resource {

// What a step returns; any other value counts as "not done" and is retried at the next frame.
enum eAsyncLoadReturnCode : int {
  kStepDone = 0,        // remove the step and run the next one at once
  kStepRetry = 1,       // run this step again at the next frame, without waiting for the handle
  kStepStartedRead = 2  // remove the step; the next frame waits for the handle before the next step
};

class IAsyncLoader {
 public:
  virtual ~IAsyncLoader() = default;
  // Run once, when the last step is done (never when the loader fails).
  virtual void SetOnFinished(std::function<void()> callback) = 0;
  virtual std::function<void()> GetOnFinished() = 0;
  virtual void Update() = 0;
  // 1 while steps remain, else 0 on success and -1 on failure.
  virtual int GetStatus() = 0;
  // Runs the steps now instead of once a frame, finishing at once each kit load a step waits for. A step
  // that asks to be retried stops the run: it waits for something else, and the frame pump carries on.
  // A loader that cannot run ahead leaves everything to the pump.
  virtual void RunToEnd() {}
};

template <class T>
class AsyncLoader : public IAsyncLoader {
 public:
  using Step = std::function<int(int handle, T& data)>;

  // A loader over a file-read handle, also handed to the frame pump's list.
  static std::shared_ptr<AsyncLoader> CreateAsyncLoader(int handle);

  explicit AsyncLoader(int handle) : handle_(handle) {}
  // Dropped when the loader has already finished or failed.
  void AddStep(Step step) {
    if (handle_ != -1) steps_.push_back(std::move(step));
  }
  T& Data() { return data_; }

  void SetOnFinished(std::function<void()> callback) override { onFinished_ = std::move(callback); }
  std::function<void()> GetOnFinished() override { return onFinished_; }
  void Update() override;
  int GetStatus() override { return !steps_.empty() ? 1 : (success_ ? 0 : -1); }
  void RunToEnd() override;

 private:
  void Fail();

  int handle_;
  std::deque<Step> steps_;
  bool success_ = false;
  T data_{};
  bool waitForHandle_ = true;
  bool reportedOddCode_ = false;
  std::function<void()> onFinished_;
};

}  // namespace Tarvo::Resource

// The loaders the frame pump advances.
extern std::vector<std::shared_ptr<Tarvo::Resource::IAsyncLoader>> g_AsyncLoaders;

// The pump's pass: each loader steps once; a loader that is no longer busy leaves the list at once.
void UpdateAsyncLoaders();
// Drops every loader reference the pump holds.
void ResetAsyncLoaders();

template <class T>
std::shared_ptr<Tarvo::Resource::AsyncLoader<T>> Tarvo::Resource::AsyncLoader<T>::CreateAsyncLoader(int handle) {
  auto loader = std::make_shared<AsyncLoader<T>>(handle);
  g_AsyncLoaders.push_back(loader);
  return loader;
}

// A failed handle ends the loader without running the steps that would have used it; the handle is closed
// here because those steps (which would have closed it) never run.
template <class T>
void Tarvo::Resource::AsyncLoader<T>::Fail() {
  DxDeleteHandle(handle_, 0);
  success_ = false;
  handle_ = -1;
  steps_.clear();
}

template <class T>
void Tarvo::Resource::AsyncLoader<T>::Update() {
  if (handle_ == -1) return;
  if (waitForHandle_) {
    int state = DxGetAsyncLoadState(handle_);
    if (state == 1) return;
    if (state == -1) return Fail();
  }
  while (!steps_.empty()) {
    int code = steps_.front()(handle_, data_);
    if (code == kStepDone) {
      steps_.pop_front();
      continue;
    }
    if (code == kStepStartedRead) {
      steps_.pop_front();
      waitForHandle_ = true;
      break;
    }
    // kStepRetry, and any unknown code: retried at the next frame rather than spinning in this one.
    if (code != kStepRetry && !reportedOddCode_) {
      reportedOddCode_ = true;
      kit::LogAddUtf8("a loading step returned the unknown code " + std::to_string(code) + "; retried each frame");
    }
    waitForHandle_ = false;
    break;
  }
  if (steps_.empty() && handle_ != -1) {
    success_ = true;
    handle_ = -1;
    if (onFinished_) onFinished_();
  }
}

template <class T>
void Tarvo::Resource::AsyncLoader<T>::RunToEnd() {
  while (handle_ != -1) {
    if (waitForHandle_) kit::FinishLoadNow(handle_);
    const size_t stepsBefore = steps_.size();
    Update();
    // A retried step left waitForHandle_ off and the steps as they were: another pass would spin.
    if (handle_ != -1 && !waitForHandle_ && steps_.size() == stepsBefore) return;
  }
}
