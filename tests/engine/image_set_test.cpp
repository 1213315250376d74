// Image sets over real kit loads from files served through the file hooks: sharing through the cache,
// reloads, asynchronous whole-image and sheet loads with their lists, the cell size, and the set-table
// bounds. Every test ends with as many live image handles as it started with.
#include <gtest/gtest.h>

#include "engine/dot_tables.h"
#include "engine/file_mount.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/testing/handles.h"
#include "support/image_fixtures.h"
#include "support/memory_files.h"

namespace {

using kit::testing::HandleKind;

// Each test starts with no pending loads, an empty cache and a table of 90 sets. It also records
// how many image handles are live and serves four flat PNGs from memory.
class ImageSets : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::testing::FinishPendingLoads();
    ClearGraphicCache();
    g_ImageSetCount = 90;
    InitImageSets();
    baseline_ = kit::testing::LiveHandles(HandleKind::Image);
    files_.Add(u"img/a.png", fixtures::FlatRgbaPng(40, 30, 255));
    files_.Add(u"img/b.png", fixtures::FlatRgbaPng(8, 8, 255));
    files_.Add(u"img/sheet0.png", fixtures::FlatRgbaPng(64, 64, 255));
    files_.Add(u"img/sheet1.png", fixtures::FlatRgbaPng(32, 32, 255));
  }
  // Workers stop before the sets are released, so no load completes into a set that has already
  // been released. Only then is the handle count compared with the baseline.
  void TearDown() override {
    // Stopping the pool also leaves no worker thread running when the test program exits.
    kit::testing::StopLoadWorkers();
    ReleaseAllImageSets();
    DxSetAsyncLoad(0);
    EXPECT_EQ(kit::testing::LiveHandles(HandleKind::Image), baseline_) << "an image handle leaked";
    ClearGraphicCache();
  }
  // What the frame pump does for the lists: completions on the main thread, then a poll.
  static bool PumpUntilLoaded(Tarvo::Resource::AsyncLoadResourceList& list) {
    // The loop is capped at 1000 frames, so a load that never finishes fails the test instead of
    // hanging it.
    for (int frame = 0; frame < 1000; ++frame) {
      kit::testing::FinishPendingLoads();
      if (list.IsAllLoaded()) return true;
    }
    return false;
  }
  // This returns the set's first handle, or -1 when the set holds none.
  static int LiveHandle(int set) {
    const stImageSet& s = g_ImageSets[static_cast<size_t>(set)];
    return s.Handles.empty() ? -1 : s.Handles[0];
  }
  // A handle counts as drawable only when its asynchronous load state is 0 and its size can be
  // read.
  static bool Drawable(int handle) {
    int w = 0, h = 0;
    return handle != -1 && DxGetAsyncLoadState(handle) == 0 && DxGetImageSize(handle, &w, &h) == 0;
  }
  fixtures::MemoryFiles files_;
  int baseline_ = 0;
};

// Sets loaded from the same path share one cached handle. Releasing one set leaves the handle
// alive, and the last release deletes it. A later load gets a fresh handle. A whole-image set has
// only cell 0.
TEST_F(ImageSets, SetsOfOnePathShareAHandleAndAReleasedOneReloadsLive) {
  LoadImageSet(u"img/a.png", 1, 0, 1, 0);
  LoadImageSet(u"img/a.png", 2, 1, 2, 0);
  EXPECT_EQ(LiveHandle(1), LiveHandle(2));
  const int shared = LiveHandle(1);
  ReleaseImageSet(1);
  EXPECT_TRUE(g_ImageSets[1].Handles.empty());
  EXPECT_TRUE(Drawable(shared)) << "the other set still holds it";
  ReleaseImageSet(2);
  EXPECT_FALSE(Drawable(shared)) << "the last release deleted it";
  LoadImageSet(u"img/a.png", 1, 0, 1, 0);
  EXPECT_TRUE(Drawable(LiveHandle(1)));
  EXPECT_NE(LiveHandle(1), shared);
  int w = 0, h = 0;
  EXPECT_TRUE(GetImageCellSize(1, &w, &h, 0));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(40, 30));
  EXPECT_FALSE(GetImageCellSize(1, &w, &h, 1));
  EXPECT_FALSE(GetImageCellSize(3, &w, &h, 0)) << "an empty set has no cell";
}

// A missing file still reports success. The set then holds a single -1, which has no cell size.
TEST_F(ImageSets, AMissingFileLeavesHandleMinusOneAndTheLoaderStillReportsSuccess) {
  EXPECT_TRUE(LoadImageSet(u"img/none.png", 4, 0, 1, 0));
  EXPECT_EQ(g_ImageSets[4].Handles, std::vector<int>{-1});
  int w, h;
  EXPECT_FALSE(GetImageCellSize(4, &w, &h, 0));
}

// Cut to fit, a longer path would load whatever its first 1,023 units name.
TEST_F(ImageSets, PathsLongerThanTheLoadsTakeAreRefusedNotCut) {
  // fits is 9 units of img/a.png plus kMaxFilePathUnits - 9 x's, so it is exactly
  // kMaxFilePathUnits long. Adding one unit makes both the size read and the set load refuse it.
  const std::u16string fits = u"img/a.png" + std::u16string(kMaxFilePathUnits - 9, u'x');
  files_.Add(fits, fixtures::FlatRgbaPng(3, 3, 255));
  LoadImageSet(fits, 5, 0, 1, 0);
  EXPECT_TRUE(Drawable(LiveHandle(5)));
  int w = 0, h = 0;
  std::string reason;
  EXPECT_EQ(ReadImageSetFileSize(fits, &w, &h, &reason), 0);
  EXPECT_EQ(ReadImageSetFileSize(fits + u"x", &w, &h, &reason), -1);
  EXPECT_EQ(reason, "has a path longer than 1023 units");
  // The open count before the load shows that the refused path never reaches the file hooks.
  const int opens = files_.Opens();
  LoadImageSet(fits + u"x", 6, 0, 1, 0);
  EXPECT_EQ(g_ImageSets[6].Handles, std::vector<int>{-1});
  EXPECT_EQ(files_.Opens(), opens) << "refused before any open";
}

// SetUp made 90 sets, so 90 and -1 fall outside the table. LoadImageSet still returns true, and
// the size query on index 500 returns false.
TEST_F(ImageSets, SetIndicesOutsideTheTableAreRefused) {
  EXPECT_TRUE(LoadImageSet(u"img/a.png", 90, 0, 1, 0));
  EXPECT_TRUE(LoadImageSet(u"img/a.png", -1, 0, 1, 0));
  ReleaseImageSet(137);
  int w, h;
  EXPECT_FALSE(GetImageCellSize(500, &w, &h, 0));
}

// The asynchronous load turns the kit's async mode on and leaves it on. The handle belongs to the
// list, so releasing the set leaves it drawable. Only list.Finish empties the set and deletes the
// handle.
TEST_F(ImageSets, AsyncSetBelongsToItsListUntilFinished) {
  Tarvo::Resource::AsyncLoadResourceList list;
  LoadImageSetAsync(list, u"img/a.png", 7, 1, 1, 0);
  EXPECT_EQ(DxGetAsyncLoad(), 1);
  const int handle = LiveHandle(7);
  ASSERT_TRUE(PumpUntilLoaded(list));
  EXPECT_TRUE(Drawable(handle));
  ReleaseImageSet(7);
  EXPECT_TRUE(Drawable(handle)) << "the set does not own the handle; the list does";
  LoadImageSetAsync(list, u"img/a.png", 7, 1, 1, 0);
  ASSERT_TRUE(PumpUntilLoaded(list));
  list.Finish();
  EXPECT_TRUE(g_ImageSets[7].Handles.empty());
  EXPECT_FALSE(Drawable(handle));
}

// Both lists load into set 8, and the newer list's handle is the one the set keeps. Finishing the
// older list leaves it alone, while finishing the newer list empties the set.
TEST_F(ImageSets, AReloadIsNeverEmptiedByTheOlderRequestsRelease) {
  Tarvo::Resource::AsyncLoadResourceList older, newer;
  LoadImageSetAsync(older, u"img/a.png", 8, 0, 1, 0);
  LoadImageSetAsync(newer, u"img/b.png", 8, 0, 1, 0);
  ASSERT_TRUE(PumpUntilLoaded(older));
  ASSERT_TRUE(PumpUntilLoaded(newer));
  const int current = LiveHandle(8);
  older.Finish();
  EXPECT_EQ(LiveHandle(8), current);
  EXPECT_TRUE(Drawable(current));
  newer.Finish();
  EXPECT_TRUE(g_ImageSets[8].Handles.empty());
}

// The two-sheet, four-cell table lets the tests see cells cut from different sheets, one trimmed
// cell and one cell that cannot be cut.
class SheetSets : public ImageSets {
 protected:
  void SetUp() override {
    ImageSets::SetUp();
    table_.SheetFiles = {u"img/sheet0.png", u"img/sheet1.png"};
    // Cell 1 is trimmed: its rectangle is smaller than its frame. Cell 3 lies outside its sheet.
    table_.Cells = {{0, 0, 32, 32, 0, 0, 32, 32, 0, 0},
                    {32, 0, 20, 10, 6, 11, 32, 32, 0, 0},
                    {0, 0, 16, 16, 0, 0, 16, 16, 1, 0},
                    {60, 60, 10, 10, 0, 0, 10, 10, 0, 0}};
  }
  stSpriteSheetTable table_;
};

// Before any sheet arrives, every cell holds -1. Pointing cell 2's sheet at a missing file shows
// that one failed sheet empties only its own cells. Cell 3 stays -1 because its rectangle lies
// outside its sheet.
TEST_F(SheetSets, CellsAreCutAsTheirSheetArrivesAndAFailedSheetLeavesMinusOne) {
  table_.SheetFiles[1] = u"img/missing.png";
  Tarvo::Resource::AsyncLoadResourceList list;
  LoadSheetImageSetAsync(list, table_, 64, 0, 3, 0);
  const stImageSet& set = g_ImageSets[64];
  EXPECT_EQ(set.BlendKind, 7);
  EXPECT_EQ(set.Handles, std::vector<int>(4, -1));
  ASSERT_TRUE(PumpUntilLoaded(list));
  EXPECT_TRUE(Drawable(set.Handles[0]));
  EXPECT_TRUE(Drawable(set.Handles[1]));
  EXPECT_EQ(set.Handles[2], -1) << "its sheet failed";
  EXPECT_EQ(set.Handles[3], -1) << "its rectangle lies outside the sheet";
  int w = 0, h = 0;
  ASSERT_TRUE(GetImageCellSize(64, &w, &h, 1));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(32, 32)) << "the untrimmed frame, not the cut rectangle";
  EXPECT_FALSE(GetImageCellSize(64, &w, &h, 4));
  list.Finish();
  EXPECT_TRUE(g_ImageSets[64].Handles.empty());
}

// Set 65 is first loaded from the four-cell table and then from a one-cell table. After both
// complete the set has one cell, and finishing the older list does not touch it.
TEST_F(SheetSets, AnOlderSheetLoadNeverCutsIntoAReloadedSet) {
  Tarvo::Resource::AsyncLoadResourceList older, newer;
  LoadSheetImageSetAsync(older, table_, 65, 0, 0, 0);
  stSpriteSheetTable small;
  small.SheetFiles = {u"img/b.png"};
  small.Cells = {{0, 0, 8, 8, 0, 0, 8, 8, 0, 0}};
  LoadSheetImageSetAsync(newer, small, 65, 0, 0, 0);
  ASSERT_TRUE(PumpUntilLoaded(older));
  ASSERT_TRUE(PumpUntilLoaded(newer));
  EXPECT_EQ(g_ImageSets[65].Handles.size(), 1u);
  EXPECT_TRUE(Drawable(g_ImageSets[65].Handles[0]));
  older.Finish();
  EXPECT_TRUE(Drawable(g_ImageSets[65].Handles[0]));
  newer.Finish();
}

}  // namespace

// Even with async mode switched on beforehand, the synchronous sheet load cuts every cell before
// it returns, and async mode is off afterwards.
TEST_F(SheetSets, ASynchronousSheetLoadCutsAtOnceKeepsItsBlendKindAndReleasesEverything) {
  table_.SheetFiles[1] = u"img/missing.png";
  DxSetAsyncLoad(1);
  LoadSheetImageSet(table_, 66, 0, 6, 0);
  EXPECT_EQ(DxGetAsyncLoad(), 0);
  const stImageSet& set = g_ImageSets[66];
  EXPECT_EQ(set.BlendKind, 6);
  ASSERT_EQ(set.Handles.size(), 4u);
  EXPECT_TRUE(Drawable(set.Handles[0]));
  EXPECT_TRUE(Drawable(set.Handles[1]));
  EXPECT_EQ(set.Handles[2], -1) << "its sheet failed";
  EXPECT_EQ(set.Handles[3], -1) << "its rectangle lies outside the sheet";
  // A reload over the loaded set and a load from an empty table (no img/dot.bin) leave nothing behind.
  LoadSheetImageSet(table_, 66, 0, 6, 0);
  // A table with no sheets and no cells leaves the set empty.
  stSpriteSheetTable empty;
  LoadSheetImageSet(empty, 66, 0, 6, 0);
  EXPECT_TRUE(g_ImageSets[66].Handles.empty());
  // The set is loaded again and then released, so the teardown's handle count also covers the
  // release path.
  LoadSheetImageSet(table_, 66, 0, 6, 0);
  ReleaseImageSet(66);
  EXPECT_TRUE(g_ImageSets[66].Handles.empty());
}
