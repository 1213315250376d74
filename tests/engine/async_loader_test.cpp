// Step loaders and the frame pump's pass over them: step return codes, waiting for the handle, failure,
// and the list the pump keeps. Handles are kit loads the test controls through the loading pool.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/async_loader.h"
#include "kit/testing/handles.h"

namespace {

using Loader = Tarvo::Resource::AsyncLoader<stLoadData>;

// A kit handle whose load state the test drives: 1 until Ready, then 0.
struct ControlledHandle {
  // The second argument is the starting state, so a new handle is busy (1) until Ready is called;
  // the destructor removes it, so the handle lives only as long as its ControlledHandle.
  ControlledHandle() : handle(kit::testing::AddTestHandle(kit::testing::HandleKind::File, 1)) {}
  ~ControlledHandle() { kit::testing::RemoveTestHandle(handle); }
  void Busy() { kit::testing::SetTestHandleState(handle, 1); }
  void Ready() { kit::testing::SetTestHandleState(handle, 0); }
  void Fail() { kit::testing::SetTestHandleState(handle, -1); }
  int handle;
};

class AsyncLoaders : public ::testing::Test {
 protected:
  // Resetting at both ends keeps g_AsyncLoaders empty between tests, since loaders register
  // themselves there on creation.
  void SetUp() override { ResetAsyncLoaders(); }
  void TearDown() override { ResetAsyncLoaders(); }
};

TEST_F(AsyncLoaders, StepsThatStartReadsRunOnePerFrameOnceTheHandleIsReady) {
  ControlledHandle file;
  auto loader = Loader::CreateAsyncLoader(file.handle);
  std::vector<int> ran;
  int finished = 0;
  // Code 2 marks a step that started a read, so the pump waits for the handle before the next
  // step; code 0 is the last step and finishes the loader.
  for (int code : {2, 2, 2, 0}) {
    loader->AddStep([&ran, code, &file](int, stLoadData&) {
      ran.push_back(code);
      if (code == 2) file.Busy();  // the step started a kit read on the handle
      return code;
    });
  }
  loader->SetOnFinished([&] { ++finished; });
  ASSERT_EQ(g_AsyncLoaders.size(), 1u);

  UpdateAsyncLoaders();  // the handle is still opening
  EXPECT_TRUE(ran.empty());
  // Frames counts passes: pass 1 only waits, passes 2 to 5 run one step each, so the loop ends
  // with frames at 5. Ready is set again each time because each code-2 step marks the handle busy.
  int frames = 1;
  while (!g_AsyncLoaders.empty() && frames < 20) {
    file.Ready();
    UpdateAsyncLoaders();
    ++frames;
  }
  EXPECT_EQ(ran, (std::vector<int>{2, 2, 2, 0}));
  EXPECT_EQ(frames, 5) << "one frame of waiting, then one step per frame, the last finishing the loader";
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(loader->GetStatus(), 0);
  // Steps added after the end are dropped.
  loader->AddStep([](int, stLoadData&) { return 0; });
  EXPECT_EQ(loader->GetStatus(), 0);
}

TEST_F(AsyncLoaders, RetryAndUnknownCodesRunAgainNextFrameEvenWhileTheHandleIsBusy) {
  // Codes 1, 7 and -3 behave alike: the step is run again on the next pass. It returns the code on
  // calls 1 and 2 and 0 on call 3.
  for (int code : {1, 7, -3}) {
    SCOPED_TRACE(code);
    ResetAsyncLoaders();
    ControlledHandle file;
    file.Ready();
    auto loader = Loader::CreateAsyncLoader(file.handle);
    int calls = 0;
    loader->AddStep([&](int, stLoadData&) { return ++calls < 3 ? code : 0; });
    UpdateAsyncLoaders();
    EXPECT_EQ(calls, 1) << "not spun within one frame";
    // The handle is busy from here on, yet the retry still runs, so retries are not gated on the
    // handle.
    file.Busy();
    UpdateAsyncLoaders();
    EXPECT_EQ(calls, 2);
    UpdateAsyncLoaders();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(loader->GetStatus(), 0);
    EXPECT_TRUE(g_AsyncLoaders.empty());
  }
}

TEST_F(AsyncLoaders, AFailedHandleFailsTheLoaderClosesTheHandleAndSkipsItsSteps) {
  ControlledHandle file;
  file.Fail();
  auto loader = Loader::CreateAsyncLoader(file.handle);
  bool stepRan = false, finished = false;
  loader->AddStep([&](int, stLoadData&) { stepRan = true; return 0; });
  loader->SetOnFinished([&] { finished = true; });
  UpdateAsyncLoaders();
  EXPECT_EQ(loader->GetStatus(), -1);
  EXPECT_TRUE(g_AsyncLoaders.empty()) << "removed in the frame it failed";
  EXPECT_FALSE(stepRan);
  EXPECT_FALSE(finished);
  // A null identity means the handle was removed from the kit's handle table.
  EXPECT_EQ(kit::testing::HandleIdentity(file.handle), nullptr) << "the file handle is closed";
}

TEST_F(AsyncLoaders, AnInvalidHandleFailsAtTheFirstFrame) {
  // The number was never returned by AddTestHandle.
  auto loader = Loader::CreateAsyncLoader(123456789);
  loader->AddStep([](int, stLoadData&) { return 0; });
  UpdateAsyncLoaders();
  EXPECT_EQ(loader->GetStatus(), -1);
  EXPECT_TRUE(g_AsyncLoaders.empty());
}

TEST_F(AsyncLoaders, LoadersCreatedByAFinishingLoaderRunInTheSamePass) {
  ControlledHandle a, b;
  a.Ready();
  b.Ready();
  auto first = Loader::CreateAsyncLoader(a.handle);
  std::shared_ptr<Loader> second;
  bool secondRan = false;
  // First has no steps, so it finishes in the first pass once its handle is ready; the second
  // loader made inside its callback is stepped before that same UpdateAsyncLoaders returns.
  first->SetOnFinished([&] {
    second = Loader::CreateAsyncLoader(b.handle);
    second->AddStep([&](int, stLoadData&) { secondRan = true; return 0; });
  });
  UpdateAsyncLoaders();
  EXPECT_TRUE(secondRan);
  EXPECT_TRUE(g_AsyncLoaders.empty());
}

}  // namespace
