// The shipped wipe sheet: dot table 0 of the built img/dot.bin cuts into image set 99 at game set-up with
// every cell drawable, at the sizes the wipe's scales assume.
#include <gtest/gtest.h>

#include "engine/dot_tables.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "kit/dx_graphics.h"
#include "kit/dx_file.h"
#include "kit/dx_system.h"
#include "support/read_whole.h"

TEST(WipeSheet, ShippedTableZeroCutsIntoSetNinetyNine) {
  const std::vector<uint8_t> bytes = testsupport::ReadWholeBytes(QUILLMOOR_GAME_DATA "/img/dot.bin");
  std::string error;
  ASSERT_TRUE(ParseDotTables(bytes.data(), bytes.size(), g_DotTables, error)) << error;
  const std::u16string oldDir = DxDefaultGetCurrentDirectory();
  const std::string data = QUILLMOOR_GAME_DATA;
  ASSERT_EQ(DxDefaultChangeDirectory(std::u16string(data.begin(), data.end()).c_str()), 0);
  g_ImageSetCount = 280;
  InitImageSets();
  LoadStartupImageSets();

  const stImageSet& set = g_ImageSets[kWipeSheetSet];
  EXPECT_EQ(set.BlendKind, 6);
  ASSERT_EQ(set.Handles.size(), 8u);
  for (int handle : set.Handles) EXPECT_NE(handle, -1);
  int w = 0, h = 0;
  // Cell 0 at scale 1280 x 950 and cell 1 at scale 4 in two copies 1,280 apart cover 1920 x 1080.
  ASSERT_TRUE(GetImageCellSize(kWipeSheetSet, &w, &h, 0));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(4, 4));
  ASSERT_TRUE(GetImageCellSize(kWipeSheetSet, &w, &h, 1));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(480, 120));
  ASSERT_TRUE(GetImageCellSize(kWipeSet, &w, &h, 0));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(1360, 900)) << "the check block grows to 960 x 720 from x 400";

  ResetImageSetState();
  ResetDotTables();
  DxDefaultChangeDirectory(oldDir.c_str());
}
