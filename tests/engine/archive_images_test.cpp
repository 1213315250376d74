// Images and img/dot.bin loaded out of a "PACK" archive mounted the way the engine mounts its data, through
// the file hooks, synchronously and asynchronously; no loose copy of any file exists.
#include <gtest/gtest.h>

#include "engine/dot_tables.h"
#include "engine/file_mount.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/scene_frame.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"
#include "kit/testing/handles.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"
#include "tools/pack/pack_writer.h"

namespace {

class ArchiveImages : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileMountState();
    ClearGraphicCache();
    g_EngineReady = 0;
    oldDir_ = DxDefaultGetCurrentDirectory();
    // The archive is written only after the folder becomes the current directory; its entries use
    // upper-case backslash names, while the loads below ask for lower-case slash paths, so each
    // load depends on the mount matching the two.
    ASSERT_EQ(DxDefaultChangeDirectory(dir_.WidePath().c_str()), 0);
    dir_.WriteBytes("data.bin", pack::WritePackArchive({
                                    {"IMG\\SYSTEM\\WIPE.PNG", fixtures::FlatRgbaPng(12, 10, 128)},
                                    {"IMG\\SHEET.TGA", fixtures::EncodeTga(4, 4, std::vector<uint8_t>(64, 9), 32, true, false)},
                                }));
    g_BaseDir = dir_.WidePath();
    SetMountSlot(0, u"data", u"data.bin");
    // Each mount slot is mounted in turn, as the engine does for its data, before the file hooks
    // are installed to route kit reads through the mounts.
    for (int slot = 0; slot < kMountSlotCount; ++slot) MountSlot(slot);
    InstallFileHookTable();
    // The count is set before InitImageSets; slots 30 and 31 used below lie under it.
    g_ImageSetCount = 90;
    InitImageSets();
  }
  void TearDown() override {
    // Load workers are stopped first, before the sets they may still be filling are released and
    // the file hooks are removed.
    kit::testing::StopLoadWorkers();
    ReleaseAllImageSets();
    ClearGraphicCache();
    DxSetAsyncLoad(0);
    DxInstallFileHooks(nullptr);
    ResetFileMountState();
    DxDefaultChangeDirectory(oldDir_.c_str());
  }
  testsupport::TempFolder dir_;
  std::u16string oldDir_;
};

TEST_F(ArchiveImages, SyncAndAsyncLoadsReadArchiveEntries) {
  LoadImageSet(u"img/system/wipe.png", kWipeSet, 0, 1, g_TransparentColor);
  int w = 0, h = 0;
  ASSERT_TRUE(GetImageCellSize(kWipeSet, &w, &h, 0));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(12, 10));

  Tarvo::Resource::AsyncLoadResourceList list;
  LoadImageSetAsync(list, u"img/sheet.tga", 30, 0, 1, g_TransparentColor);
  LoadImageSetAsync(list, u"img/absent.png", 31, 0, 1, g_TransparentColor);
  bool loaded = false;
  // Completions are only handed over by DxProcessMessages, so the test pumps it up to 1000 times
  // with 1 ms waits, about a second at most.
  for (int frame = 0; frame < 1000 && !loaded; ++frame) {
    DxProcessMessages();  // the pump's completion pass
    loaded = list.IsAllLoaded();
    DxWaitMs(1);
  }
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(list.At(0).Success);
  // A missing entry still lets the list count as all loaded; only that entry's Success is false.
  EXPECT_FALSE(list.At(1).Success);
  ASSERT_TRUE(GetImageCellSize(30, &w, &h, 0));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(4, 4));
  list.Finish();
}

}  // namespace
