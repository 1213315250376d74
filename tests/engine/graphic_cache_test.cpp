// The graphic cache (sharing, releases, failed loads) and the load-request lists (polling order,
// callbacks, Finish), with counting loaders and deleters and hand-made step loaders for load states.
#include <gtest/gtest.h>

#include "engine/async_loader.h"
#include "engine/graphic_cache.h"

namespace {

// loads counts loader calls, and deleted records each handle given to the deleter, in order.
struct Counters {
  int loads = 0;
  std::vector<int> deleted;
};

// The cache is global, so it is cleared before and after each test to stop one test's entries from
// answering another test's acquisitions.
class GraphicCache : public ::testing::Test {
 protected:
  void SetUp() override { ClearGraphicCache(); }
  void TearDown() override { ClearGraphicCache(); }
  // The loader returns result only on a cache miss. On a hit the cached handle comes back and
  // result is ignored, which is how the tests tell a hit from a load.
  int Acquire(const std::u16string& path, int result) {
    return AcquireGraphic([this, result](const std::u16string&) { ++c_.loads; return result; },
                          [this](int h) { c_.deleted.push_back(h); return 0; }, path);
  }
  Counters c_;
};

// The count is kept per handle: two acquisitions need two releases, and only the last release
// calls the deleter. After that the handle is unknown, so a further release returns false.
TEST_F(GraphicCache, SharesOneLoadAndDeletesAtTheLastRelease) {
  EXPECT_EQ(Acquire(u"img/a.png", 11), 11);
  EXPECT_EQ(Acquire(u"img/a.png", 99), 11);
  EXPECT_EQ(c_.loads, 1);
  EXPECT_TRUE(ReleaseGraphic(11));
  EXPECT_TRUE(c_.deleted.empty());
  EXPECT_TRUE(ReleaseGraphic(11));
  EXPECT_EQ(c_.deleted, std::vector<int>{11});
  EXPECT_FALSE(ReleaseGraphic(11));
  // Gone from the cache: the next acquisition loads again.
  EXPECT_EQ(Acquire(u"img/a.png", 12), 12);
  EXPECT_EQ(c_.loads, 2);
}

// Case and separator differences are not normalised, so each of these three spellings is a
// separate entry with its own load.
TEST_F(GraphicCache, PathsAreKeysExactlyAsGiven) {
  Acquire(u"img/a.png", 1);
  Acquire(u"IMG/a.png", 2);
  Acquire(u"img\\a.png", 3);
  EXPECT_EQ(c_.loads, 3);
}

// A failed load is cached under its path like a success. A later acquisition returns -1 even
// though the loader would now succeed.
TEST_F(GraphicCache, FailedLoadsOfTwoPathsAreBothCached) {
  EXPECT_EQ(Acquire(u"missing1.png", -1), -1);
  EXPECT_EQ(Acquire(u"missing2.png", -1), -1);
  EXPECT_EQ(Acquire(u"missing1.png", 5), -1);
  EXPECT_EQ(Acquire(u"missing2.png", 5), -1);
  EXPECT_EQ(c_.loads, 2);
  // -1 names no single entry, so it gives nothing back and the failures stay cached.
  EXPECT_FALSE(ReleaseGraphic(-1));
  EXPECT_EQ(Acquire(u"missing1.png", 5), -1);
  EXPECT_EQ(c_.loads, 2);
  EXPECT_TRUE(c_.deleted.empty());
}

// Releasing a handle the cache does not hold returns false and leaves the other entries in place.
TEST_F(GraphicCache, ReleaseOfAnUnknownHandleDoesNothing) {
  Acquire(u"a.png", 4);
  EXPECT_FALSE(ReleaseGraphic(5));
  EXPECT_TRUE(c_.deleted.empty());
  EXPECT_TRUE(IsCachedGraphic(4));
}

// A step loader whose status the test sets: 1 busy while it holds a step, else 0 or -1.
class FakeLoader : public Tarvo::Resource::IAsyncLoader {
 public:
  explicit FakeLoader(int status) : status(status) {}
  void SetOnFinished(std::function<void()>) override {}
  std::function<void()> GetOnFinished() override { return nullptr; }
  void Update() override {}
  // Each call is counted, so a test can tell which requests the list actually polled.
  int GetStatus() override {
    ++polls;
    return status;
  }
  int status;
  int polls = 0;
};

// Both callbacks log the request's name with its outcome, so the order and the number of
// completion and release calls can be checked.
stLoadRequest LoaderRequest(const std::shared_ptr<FakeLoader>& loader, std::vector<std::string>* log,
                            const std::string& name) {
  return InitLoaderRequest(
      loader, [log, name](bool ok) { log->push_back(name + (ok ? " complete ok" : " complete failed")); },
      [log, name](bool ok) { log->push_back(name + (ok ? " release ok" : " release failed")); });
}

// Polling goes in insertion order and stops at the first request that reports 1. A request that
// has finished is not polled again. Finish throws an int while anything is pending and keeps every
// entry.
TEST(AsyncLoadResourceList, StopsPollingAtAPendingRequestAndRunsEachCallbackOnce) {
  std::vector<std::string> log;
  auto first = std::make_shared<FakeLoader>(0);
  auto pending = std::make_shared<FakeLoader>(1);
  auto behind = std::make_shared<FakeLoader>(-1);
  Tarvo::Resource::AsyncLoadResourceList list;
  list.Add(LoaderRequest(first, &log, "first"));
  list.Add(LoaderRequest(pending, &log, "pending"));
  list.Add(LoaderRequest(behind, &log, "behind"));

  EXPECT_FALSE(list.IsAllLoaded());
  // The second call leaves first->polls at 1, which shows that finished requests are skipped.
  EXPECT_FALSE(list.IsAllLoaded());
  EXPECT_EQ(behind->polls, 0) << "a request behind a pending one is not polled";
  EXPECT_EQ(first->polls, 1) << "a finished request is not polled again";
  EXPECT_THROW(list.Finish(), int);
  EXPECT_EQ(list.Size(), 3u);

  pending->status = 0;
  // Once the blocker clears, the completion callbacks run in list order, and the repeated call
  // runs none of them again. Status -1 ends its request as a failure.
  EXPECT_TRUE(list.IsAllLoaded());
  EXPECT_TRUE(list.IsAllLoaded());
  EXPECT_EQ(log, (std::vector<std::string>{"first complete ok", "pending complete ok", "behind complete failed"}));
  EXPECT_TRUE(list.At(0).Success && list.At(1).Success && !list.At(2).Success);

  log.clear();
  list.Finish();
  EXPECT_EQ(log, (std::vector<std::string>{"first release ok", "pending release ok", "behind release failed"}));
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(first.use_count(), 1) << "the list dropped its loader reference";
}

// An empty list counts as loaded at once.
TEST(AsyncLoadResourceList, EmptyListIsLoadedAndFinishesQuietly) {
  Tarvo::Resource::AsyncLoadResourceList list;
  EXPECT_TRUE(list.IsAllLoaded());
  EXPECT_NO_THROW(list.Finish());
}

// The release callback runs while the graphic is still cached. The cache's deleter only runs after
// the callback returns.
TEST(AsyncLoadResourceList, GraphicRequestReleasesThroughTheCacheAfterItsCallback) {
  ClearGraphicCache();
  std::vector<std::string> events;
  int handle = AcquireGraphic([](const std::u16string&) { return 77; },
                              [&](int h) { events.push_back("deleted " + std::to_string(h)); return 0; }, u"x.png");
  Tarvo::Resource::AsyncLoadResourceList list;
  list.Add(InitGraphicRequest(handle, nullptr, [&](bool ok) {
    events.push_back(std::string("release callback, cached ") + (IsCachedGraphic(77) ? "yes" : "no") +
                     (ok ? ", ok" : ", failed"));
  }));
  // Handle 77 is no kit handle, so its load state is -1: the request finishes as failed.
  EXPECT_TRUE(list.IsAllLoaded());
  list.Finish();
  EXPECT_EQ(events, (std::vector<std::string>{"release callback, cached yes, failed", "deleted 77"}));
  ClearGraphicCache();
}

// Abandon releases a still-pending request with ok false, empties the list and drops the loader
// reference.
TEST(AsyncLoadResourceList, AbandonGivesBackPendingRequests) {
  std::vector<std::string> log;
  auto pending = std::make_shared<FakeLoader>(1);
  Tarvo::Resource::AsyncLoadResourceList list;
  list.Add(LoaderRequest(pending, &log, "pending"));
  EXPECT_FALSE(list.IsAllLoaded());
  list.Abandon();
  EXPECT_EQ(log, std::vector<std::string>{"pending release failed"});
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(pending.use_count(), 1);
}

}  // namespace
