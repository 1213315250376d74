// The kit's handle table and sub-image handles: lookups through removals in any order, numbers that never
// come back, sources kept alive by their sub-images, and the table used from several threads at once.
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "kit/testing/handles.h"
#include "tests/kit/kit_fixture.h"

namespace {

using kit::testing::HandleKind;

// Removals in a scrambled order leave holes all over the table; every live handle must still name its own
// object, and no removed one any.
TEST(HandleTable, LookupsHoldThroughRemovalsInAnyOrder) {
  using kit::testing::HandleIdentity;
  const int baseline = kit::testing::LiveHandles(HandleKind::Sound);
  constexpr int kCount = 1000;
  std::vector<int> handles;
  std::vector<const void*> objects;
  for (int i = 0; i < kCount; ++i) {
    handles.push_back(kit::testing::AddTestHandle(HandleKind::Sound, 0));
    objects.push_back(HandleIdentity(handles.back()));
    ASSERT_NE(objects.back(), nullptr);
    if (i > 0) {
      ASSERT_GT(handles[i], handles[i - 1]) << "numbers count up";
    }
  }
  std::vector<bool> live(kCount, true);
  for (int step = 0; step < kCount; ++step) {
    const int victim = step * 379 % kCount;  // 379 is prime to 1000: every index once
    ASSERT_TRUE(kit::testing::RemoveTestHandle(handles[victim]));
    ASSERT_FALSE(kit::testing::RemoveTestHandle(handles[victim])) << "a handle is removed once";
    live[victim] = false;
    if (step % 50 == 0 || step > kCount - 20) {
      for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(HandleIdentity(handles[i]), live[i] ? objects[i] : nullptr) << "step " << step << ", index " << i;
    }
    // A newcomer between removals takes a new number and is found among the holes.
    const int extraHandle = kit::testing::AddTestHandle(HandleKind::Sound, 0);
    ASSERT_GT(extraHandle, handles.back());
    ASSERT_NE(HandleIdentity(extraHandle, HandleKind::Sound), nullptr);
    ASSERT_EQ(HandleIdentity(extraHandle, HandleKind::File), nullptr) << "kinds are kept apart";
    ASSERT_TRUE(kit::testing::RemoveTestHandle(extraHandle));
  }
  EXPECT_EQ(kit::testing::LiveHandles(HandleKind::Sound), baseline);
}

class SubImageHandles : public kittest::KitSession {};

// The draw queue's pattern, thousands of times over: make a sub-image, draw it, delete it, with longer-lived
// sub-images made and deleted in between.
TEST_F(SubImageHandles, CyclesNeverReuseNumbersAndLeaveNothing) {
  const int baseline = kit::testing::LiveHandles(HandleKind::Image);
  int atlas = kittest::MakeSolidImage(8, 8, {0, 0, 255, 255});
  std::vector<int> kept, deleted;
  int last = atlas;
  for (int i = 0; i < 5000; ++i) {
    const int sub = DxCreateSubImage(i % 4, i % 3, 4, 5, atlas);
    ASSERT_GT(sub, last) << "cycle " << i;
    last = sub;
    ASSERT_EQ(kittest::DrawRect(sub, 0, 0, 4, 4), 0);
    if (i % 7 == 0) {
      kept.push_back(sub);
      continue;
    }
    ASSERT_EQ(DxDeleteHandle(sub, 0), 0);
    if (i % 500 == 1) deleted.push_back(sub);
    if (i % 11 == 0 && !kept.empty()) {
      ASSERT_EQ(DxDeleteHandle(kept[kept.size() / 2], 0), 0);
      kept.erase(kept.begin() + kept.size() / 2);
    }
  }
  int w = 0, h = 0;
  for (int handle : deleted) {
    EXPECT_EQ(DxGetImageSize(handle, &w, &h), -1) << "deleted handle " << handle << " still names an image";
    EXPECT_EQ(DxDeleteHandle(handle, 0), -1);
  }
  for (int handle : kept) {
    ASSERT_EQ(DxGetImageSize(handle, &w, &h), 0) << handle;
    EXPECT_EQ(w * 10 + h, 45);
    EXPECT_EQ(DxDeleteHandle(handle, 0), 0);
    EXPECT_EQ(DxDeleteHandle(handle, 0), -1) << "a handle is deleted once";
  }
  EXPECT_EQ(DxDeleteHandle(atlas, 0), 0);
  EXPECT_EQ(kit::testing::LiveHandles(HandleKind::Image), baseline);
}

// Sub-images cut from sub-images of a deleted source still draw the source's pixels; made and deleted again
// and again after the source is gone, they keep drawing them.
TEST_F(SubImageHandles, KeepTheirSourceAliveThroughCycles) {
  const int baseline = kit::testing::LiveHandles(HandleKind::Image);
  int source = kittest::MakeImage(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}});
  int right = DxCreateSubImage(1, 0, 1, 1, source);
  ASSERT_EQ(DxDeleteHandle(source, 0), 0);
  DxSetBlendMode(kDxBlendNone, 255);
  for (int i = 0; i < 100; ++i) {
    ClearTo(0, 0, 0);
    const int sub = DxCreateSubImage(0, 0, 1, 1, right);
    ASSERT_NE(sub, -1);
    ASSERT_EQ(kittest::DrawRect(sub, 0, 0, 8, 8), 0);
    ASSERT_EQ(kit::testing::BackBufferPixel(4, 4), 0xFF00FF00u) << "cycle " << i;
    ASSERT_EQ(DxDeleteHandle(sub, 0), 0);
    ASSERT_EQ(DxDeleteHandle(sub, 0), -1);
  }
  EXPECT_EQ(DxDeleteHandle(right, 0), 0);
  EXPECT_EQ(kit::testing::LiveHandles(HandleKind::Image), baseline);
}

// Loading threads add and look up handles while others are deleted; the last reference to a sub-image may
// be dropped on any thread.
TEST_F(SubImageHandles, ThreadsMakeFindAndDeleteAtOnce) {
  const int baseline = kit::testing::LiveHandles(HandleKind::Image);
  int atlas = kittest::MakeSolidImage(8, 8, {1, 2, 3, 255});
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([atlas, t, &failures] {
      int last = 0;
      std::vector<int> held;
      for (int i = 0; i < 2000; ++i) {
        const int sub = DxCreateSubImage(t, 1, 2, 3, atlas);
        int w = 0, h = 0;
        if (sub <= last || DxGetImageSize(sub, &w, &h) != 0 || w != 2 || h != 3) ++failures[t];
        last = sub;
        // Held past the deletion below, so the object dies on this thread at the end of the iteration.
        std::shared_ptr<const void> object = kit::testing::HoldHandleObject(sub);
        if (i % 5 == 0)
          held.push_back(sub);
        else if (DxDeleteHandle(sub, 0) != 0)
          ++failures[t];
      }
      for (int handle : held) failures[t] += DxDeleteHandle(handle, 0) != 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
  EXPECT_EQ(DxDeleteHandle(atlas, 0), 0);
  EXPECT_EQ(kit::testing::LiveHandles(HandleKind::Image), baseline);
}

}  // namespace
