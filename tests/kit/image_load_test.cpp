// DxLoadImageFile through the file hooks: synchronous and asynchronous loads, load states, failures and
// their log lines, the colour key, deleting a loading handle, and many loads at once (also run under
// ThreadSanitizer); and an image file's size read from its header.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/load_wait.h"
#include "kit/testing/handles.h"
#include "kit/testing/images.h"
#include "support/image_fixtures.h"
#include "support/memory_files.h"
#include "support/temp_folder.h"

namespace {

using kit::testing::HandleKind;

std::vector<uint8_t> SmallPng(int w, int h) {
  fixtures::PngLayout s;
  s.width = w;
  s.height = h;
  s.colorType = 6;
  for (int i = 0; i < w * h * 4; ++i) s.samples.push_back(uint16_t(i & 0xFF));
  return fixtures::EncodePng(s);
}

class ImageLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::testing::FinishPendingLoads();
    DxSetAsyncLoad(0);
    DxSetTransparentColor(0);
    baseline_ = kit::testing::LiveHandles(HandleKind::Image);
  }
  void TearDown() override {
    // Stopping the pool also leaves no worker thread running when the test program exits.
    kit::testing::StopLoadWorkers();
    DxSetAsyncLoad(0);
    EXPECT_EQ(kit::testing::LiveHandles(HandleKind::Image), baseline_) << "an image handle was left behind";
  }
  // Runs the main-thread halves until the handle has left state 1.
  static int WaitForState(int handle) {
    while (DxGetAsyncLoadState(handle) == 1) kit::testing::FinishPendingLoads();
    return DxGetAsyncLoadState(handle);
  }
  fixtures::MemoryFiles files_;
  int baseline_ = 0;
};

TEST_F(ImageLoad, StatesForSyncAndAsyncLoadsOfGoodMissingAndBrokenFiles) {
  files_.Add(u"img/a.png", SmallPng(5, 3));
  files_.Add(u"img/b.tga", fixtures::EncodeTga(2, 2, std::vector<uint8_t>(16, 7), 32, true, false));
  files_.Add(u"img/broken.png", std::vector<uint8_t>(40, 0x89));
  struct Case {
    const char* name;
    const char16_t* path;
    int width;  // 0: the load fails
    int height;
  };
  const Case cases[] = {{"png", u"img/a.png", 5, 3},
                        {"tga", u"img/b.tga", 2, 2},
                        {"missing", u"img/none.png", 0, 0},
                        {"broken", u"img/broken.png", 0, 0}};
  for (bool async : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (async ? " async" : " sync"));
      DxSetAsyncLoad(async ? 1 : 0);
      int handle = DxLoadImageFile(c.path, 0);
      if (!async && c.width == 0) {
        EXPECT_EQ(handle, -1);  // a synchronous failure leaves no handle
        continue;
      }
      ASSERT_GT(handle, 0);
      if (async) {
        EXPECT_EQ(DxGetAsyncLoadState(handle), 1);
      }
      EXPECT_EQ(WaitForState(handle), c.width ? 0 : -1);
      int w = 0, h = 0;
      EXPECT_EQ(DxGetImageSize(handle, &w, &h), c.width ? 0 : -1);
      if (c.width) {
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.width, c.height));
      }
      EXPECT_EQ(DxDeleteHandle(handle, 0), 0);
    }
  }
}

TEST_F(ImageLoad, HandleZeroAndDeletedHandlesReportInvalid) {
  EXPECT_EQ(DxGetAsyncLoadState(0), -1);
  EXPECT_EQ(DxGetAsyncLoadState(-1), -1);
  EXPECT_EQ(DxLoadImageFile(nullptr, 0), -1);
  files_.Add(u"a.png", SmallPng(1, 1));
  int handle = DxLoadImageFile(u"a.png", 0);
  ASSERT_GT(handle, 0);
  DxDeleteHandle(handle, 0);
  EXPECT_EQ(DxGetAsyncLoadState(handle), -1);
}

// The drawing cache keeps only ready images: a handle still loading is asked for again, and a deleted one is
// never answered from the cache.
TEST_F(ImageLoad, ImageCacheAsksAgainWhileLoadingAndForgetsDeletedImages) {
  files_.Add(u"a.png", SmallPng(5, 3));
  DxSetAsyncLoad(1);
  const int handle = DxLoadImageFile(u"a.png", 0);
  ASSERT_GT(handle, 0);
  kit::StartImageCache();
  int w = 0, h = 0;
  EXPECT_EQ(DxGetImageSize(handle, &w, &h), -1) << "still loading";
  ASSERT_EQ(WaitForState(handle), 0);
  EXPECT_EQ(DxGetImageSize(handle, &w, &h), 0);
  EXPECT_EQ(w * 10 + h, 53);
  DxDeleteHandle(handle, 0);
  EXPECT_EQ(DxGetImageSize(handle, &w, &h), -1) << "deleted while cached";
  kit::StopImageCache();
}

TEST_F(ImageLoad, LooseFilesLoadFromDiskWithoutHooks) {
  DxInstallFileHooks(nullptr);
  testsupport::TempFolder dir;
  const std::u16string path = testsupport::Wide(dir.WriteBytes("loose.png", SmallPng(3, 4)));
  for (int async : {0, 1}) {
    DxSetAsyncLoad(async);
    int handle = DxLoadImageFile(path.c_str(), 0);
    EXPECT_EQ(WaitForState(handle), 0);
    DxDeleteHandle(handle, 0);
  }
}

// A file that does not open is logged once, with why: the system's reason through the file hooks, or what
// is at the path instead of a file (with no second line calling a FIFO a folder). A FIFO is never waited on.
TEST_F(ImageLoad, AFileThatDoesNotOpenIsLoggedOnceWithItsReason) {
  DxInstallFileHooks(nullptr);
  testsupport::TempFolder dir;
  std::filesystem::create_symlink("loop.png", dir.Path() + "/loop.png");
  std::filesystem::create_directory(dir.Path() + "/folder.png");
  ASSERT_EQ(mkfifo(dir.File("fifo.png").c_str(), 0644), 0);
  struct Case {
    const char* name;
    const char* file;
    const char* line;  // what follows the path on its one line
  };
  const Case kCases[] = {
      {"a symlink loop", "loop.png", " could not be loaded: the file cannot be opened (Too many levels of symbolic"},
      {"missing", "none.png", " could not be loaded: the file cannot be opened (No such file or directory)"},
      {"a folder", "folder.png", ": a folder, not a regular file"},
      {"a FIFO", "fifo.png", ": a FIFO, not a regular file"},
  };
  DxSetLogFolder(dir.WidePath().c_str());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.file);
    const size_t before = dir.Read("Log.txt").size();
    EXPECT_EQ(DxLoadImageFile(testsupport::Wide(path).c_str(), 0), -1);
    const std::string log = dir.Read("Log.txt").substr(before);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(path + c.line), std::string::npos) << log;
  }
  DxSetLogFolder(nullptr);
}

// The size a load would give, read from the file's first bytes through the file hooks: files cut after
// their headers weigh as the whole pictures would. 1 where a load would fail on the header already.
TEST_F(ImageLoad, AnImageFilesSizeComesFromItsHeaderAlone) {
  const auto pngHeader = [](uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    fixtures::PutBe32(ihdr, width);
    fixtures::PutBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    fixtures::PutChunk(out, "IHDR", ihdr);
    return out;
  };
  std::vector<uint8_t> rle = fixtures::EncodeTga(300, 2, std::vector<uint8_t>(300 * 2 * 4, 7), 32, true, true);
  rle.resize(18);
  std::vector<uint8_t> colourMapped = fixtures::EncodeTga(3, 2, std::vector<uint8_t>(3 * 2 * 4, 7), 24, false, false);
  colourMapped[2] = 1;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int result;
    int width, height;
  };
  const Case kCases[] = {
      {"whole PNG", SmallPng(5, 3), 0, 5, 3},
      {"PNG signature and IHDR", pngHeader(4000, 3000), 0, 4000, 3000},
      {"run-length TGA header", rle, 0, 300, 2},
      {"PNG wider than the loader takes", pngHeader(16385, 1), 1, 0, 0},
      {"PNG of more pixels than the loader takes", pngHeader(16384, 16384), 1, 0, 0},
      {"colour-mapped TGA", colourMapped, 1, 0, 0},
      {"shorter than a header", std::vector<uint8_t>(17, 2), 1, 0, 0},
      {"empty", {}, 1, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    files_.Add(u"probe", c.file);
    int width = 0, height = 0;
    kit::ImageFileBytes bytes;
    EXPECT_EQ(kit::ReadImageFileSize(u"probe", &width, &height, nullptr, &bytes), c.result);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(c.width, c.height));
    // What a caller charges for the header read (the file's first bytes, all of one shorter than a header)
    // and for a load's read of the whole file.
    EXPECT_LE(bytes.header, std::min<size_t>(c.file.size(), 64));
    if (c.file.size() < 18) {
      EXPECT_EQ(bytes.header, c.file.size());
    }
    EXPECT_EQ(bytes.file, static_cast<int64_t>(c.file.size()));
  }
  std::string reason;
  kit::ImageFileBytes bytes{7, 7};
  EXPECT_EQ(kit::ReadImageFileSize(u"missing.png", nullptr, nullptr, &reason, &bytes), -1);
  EXPECT_EQ(reason, "cannot be opened");
  EXPECT_EQ(bytes.header, 0u);
  EXPECT_EQ(bytes.file, -1);
  EXPECT_EQ(kit::testing::LiveHandles(HandleKind::Image), baseline_);

  // A folder: refused by the open, which logs what is there, so no reason of the system's is given.
  DxInstallFileHooks(nullptr);
  testsupport::TempFolder dir;
  std::filesystem::create_directory(dir.Path() + "/folder.png");
  reason = "stale";
  EXPECT_EQ(kit::ReadImageFileSize(dir.WideFile("folder.png").c_str(), nullptr, nullptr, &reason), -1);
  EXPECT_EQ(reason, "");
}

TEST_F(ImageLoad, DeletingALoadingHandleWaitsAndLeavesNothing) {
  files_.Add(u"big.png", SmallPng(256, 256));
  DxSetAsyncLoad(1);
  std::vector<int> handles;
  for (int i = 0; i < 20; ++i) handles.push_back(DxLoadImageFile(u"big.png", 0));
  for (int handle : handles) EXPECT_EQ(DxDeleteHandle(handle, 0), 0);
  kit::testing::FinishPendingLoads();
  for (int handle : handles) EXPECT_EQ(DxGetAsyncLoadState(handle), -1);
}

TEST(ImageColorKey, OnlyImagesWithoutAlphaAreKeyed) {
  fixtures::PngLayout rgb;
  rgb.width = 2;
  rgb.height = 1;
  rgb.colorType = 2;
  rgb.samples = {0x10, 0x20, 0x30, 0, 0, 0};
  fixtures::PngLayout rgba = rgb;
  rgba.colorType = 6;
  rgba.samples = {0x10, 0x20, 0x30, 200, 0, 0, 0, 255};
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t key;
    std::vector<uint8_t> alphas;
  };
  const Case cases[] = {
      {"rgb, keyed colour", fixtures::EncodePng(rgb), 0x102030, {0, 255}},
      {"rgb, black key", fixtures::EncodePng(rgb), 0x000000, {255, 0}},
      {"rgba keeps its alpha", fixtures::EncodePng(rgba), 0x000000, {200, 255}},
      {"24-bit tga, black key", fixtures::EncodeTga(2, 1, {1, 2, 3, 255, 0, 0, 0, 255}, 24, false, false), 0, {255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::testing::RgbaImage image;
    ASSERT_TRUE(kit::testing::DecodeImageFile(c.file.data(), c.file.size(), c.key, image));
    EXPECT_EQ(image.rgba[3], c.alphas[0]);
    EXPECT_EQ(image.rgba[7], c.alphas[1]);
  }
}

TEST_F(ImageLoad, HundredConcurrentLoadsAllFinish) {
  files_.Add(u"one.png", SmallPng(16, 16));
  files_.Add(u"two.tga", fixtures::EncodeTga(8, 8, std::vector<uint8_t>(256, 9), 24, false, true));
  DxSetAsyncLoad(1);
  std::vector<int> handles;
  for (int i = 0; i < 100; ++i) {
    const char16_t* path = i % 5 == 4 ? u"missing.png" : (i % 2 ? u"one.png" : u"two.tga");
    handles.push_back(DxLoadImageFile(path, 0));
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(WaitForState(handles[i]), i % 5 == 4 ? -1 : 0);
  }
  // Half are deleted while others may still be finishing.
  for (int handle : handles) DxDeleteHandle(handle, 0);
}

// A frame's pump finishes uploads until 4 MiB have gone to the renderer, so loads that all end at once spread
// over frames instead of stalling one: three 4 MiB images take three frames; a drain finishes them all.
TEST_F(ImageLoad, AFramePumpFinishesAboutFourMiBOfUploads) {
  files_.Add(u"big.png", SmallPng(1024, 1024));
  DxSetAsyncLoad(1);
  std::vector<int> handles;
  for (int i = 0; i < 3; ++i) handles.push_back(DxLoadImageFile(u"big.png", 0));
  const auto ready = [&handles] {
    return std::count_if(handles.begin(), handles.end(), [](int h) { return DxGetAsyncLoadState(h) == 0; });
  };
  ASSERT_TRUE(kit::testing::WaitForLoadingThreadsIdle(60000));
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    DxProcessMessages();
    EXPECT_EQ(ready(), frame);
  }

  handles.push_back(DxLoadImageFile(u"big.png", 0));
  handles.push_back(DxLoadImageFile(u"big.png", 0));
  kit::testing::FinishPendingLoads();
  EXPECT_EQ(ready(), 5);
  for (int handle : handles) DxDeleteHandle(handle, 0);
}

// Finishing one load at once runs its upload alone, whether its worker is done or not, and leaves the other
// finished loads to the frame pump; a failed, deleted or unknown handle answers -1.
TEST_F(ImageLoad, FinishLoadNowFinishesOnlyTheHandleAsked) {
  files_.Add(u"a.png", SmallPng(8, 8));
  DxSetAsyncLoad(1);
  const int first = DxLoadImageFile(u"a.png", 0);
  const int second = DxLoadImageFile(u"a.png", 0);
  const int missing = DxLoadImageFile(u"none.png", 0);
  EXPECT_EQ(kit::FinishLoadNow(second), 0);
  ASSERT_TRUE(kit::testing::WaitForLoadingThreadsIdle(60000));
  EXPECT_EQ(DxGetAsyncLoadState(first), 1) << "a load not asked for waits for the pump";
  EXPECT_EQ(kit::FinishLoadNow(second), 0);
  EXPECT_EQ(kit::FinishLoadNow(missing), -1);
  EXPECT_EQ(kit::FinishLoadNow(0), -1);
  DxProcessMessages();
  EXPECT_EQ(DxGetAsyncLoadState(first), 0);
  for (int handle : {first, second, missing}) DxDeleteHandle(handle, 0);
  EXPECT_EQ(kit::FinishLoadNow(first), -1);
}

}  // namespace
