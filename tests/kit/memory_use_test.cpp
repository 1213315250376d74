// The kit's memory counts as the memory benchmark reads them: decoded pixels until their upload, textures
// while any handle (or sub-image) holds them, render targets, and the process figures.
#include <gtest/gtest.h>

#include "kit/dx_graphics.h"
#include "kit/testing/handles.h"
#include "kit/testing/memory.h"
#include "kit_fixture.h"
#include "support/image_fixtures.h"
#include "support/memory_files.h"

namespace {

class KitMemoryUse : public kittest::KitSession {
 protected:
  // What the kit holds beyond what it held when the test started.
  kit::testing::KitMemory Added() const {
    kit::testing::KitMemory now = kit::testing::KitMemoryUse();
    now.decodedImageBytes -= start_.decodedImageBytes;
    now.textureBytes -= start_.textureBytes;
    now.textureCount -= start_.textureCount;
    return now;
  }
  void SetUp() override {
    kittest::KitSession::SetUp();
    start_ = kit::testing::KitMemoryUse();
  }

  fixtures::MemoryFiles files_;
  kit::testing::KitMemory start_;
};

std::vector<uint8_t> Png(int w, int h) {
  fixtures::PngLayout s;
  s.width = w;
  s.height = h;
  s.colorType = 6;
  s.samples.assign(size_t(w) * h * 4, 200);
  return fixtures::EncodePng(s);
}

TEST_F(KitMemoryUse, DecodedPixelsLastUntilTheUploadAndTexturesWhileAnyHandleHoldsThem) {
  files_.Add(u"img/a.png", Png(40, 30));
  constexpr int64_t kBytes = 40 * 30 * 4;
  DxSetAsyncLoad(1);
  const int image = DxLoadImageFile(u"img/a.png", 0);
  DxSetAsyncLoad(0);
  ASSERT_NE(image, -1);
  ASSERT_TRUE(kit::testing::WaitForLoadingThreadsIdle(10000));
  EXPECT_EQ(Added().decodedImageBytes, kBytes);
  EXPECT_EQ(Added().textureBytes, 0);

  kit::testing::RunFinishedLoads();
  ASSERT_EQ(DxGetAsyncLoadState(image), 0);
  EXPECT_EQ(Added().decodedImageBytes, 0) << "pixels kept after the upload";
  EXPECT_EQ(Added().textureBytes, kBytes);
  EXPECT_EQ(Added().textureCount, 1);

  // A sub-image shares its source's texture and keeps it alive.
  const int sub = DxCreateSubImage(10, 10, 5, 5, image);
  ASSERT_NE(sub, -1);
  EXPECT_EQ(Added().textureBytes, kBytes);
  DxDeleteHandle(image, 0);
  EXPECT_EQ(Added().textureBytes, kBytes);
  DxDeleteHandle(sub, 0);
  EXPECT_EQ(Added().textureBytes, 0);
  EXPECT_EQ(Added().textureCount, 0);

  const int target = DxCreateRenderTarget(16, 8, 1);
  ASSERT_NE(target, -1);
  EXPECT_EQ(Added().textureBytes, 16 * 8 * 4);
  DxDeleteHandle(target, 0);
  EXPECT_EQ(Added().textureBytes, 0);
}

TEST_F(KitMemoryUse, ProcessFiguresAreRead) {
  const kit::testing::ProcessMemory memory = kit::testing::ReadProcessMemory();
  EXPECT_GT(memory.residentBytes, 0);
  EXPECT_GE(memory.peakResidentBytes, memory.residentBytes);
  EXPECT_GE(memory.mallocArenas, 1);
}

}  // namespace
