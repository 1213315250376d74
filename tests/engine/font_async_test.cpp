// Bitmap fonts loaded in the background: the table read by a step loader over several frames, from a loose
// file and from a PACK archive, its sheets joining the same load list; failures that leave the font as it
// was while the list still finishes; and a font destroyed before its load or its list has ended.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/async_loader.h"
#include "engine/draw_queue.h"
#include "engine/file_mount.h"
#include "engine/image_set.h"
#include "engine/scene_frame.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"
#include "kit/testing/handles.h"
#include "lfw_fixture.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"
#include "tools/pack/pack_writer.h"

namespace {

// 'A' and 'B' on sheet 0, U+3042 on sheet 1, 'N' without an image.
const std::vector<FixtureGlyph> kGlyphs = {
    {'A', 0, 2, 12, 0, 0, 12, 16},
    {'B', 0, 1, 14, 12, 0, 26, 16},
    {0x3042, 1, 0, 24, 0, 0, 24, 16},
    {'N', -1, 0, 9, 0, 0, 0, 0},
};

std::vector<uint8_t> Sheet(int width) {
  return fixtures::EncodeTga(width, 16, std::vector<uint8_t>(size_t(width) * 16 * 4, 200), 32, false, false);
}

enum class Source { kLooseFile, kArchive };

std::string SourceName(const ::testing::TestParamInfo<Source>& info) {
  return info.param == Source::kArchive ? "Archive" : "LooseFile";
}

// Each file of a test is given by its loose path ("font/test.lfw"); the archive holds it under the
// upper-case, backslash-separated entry name the packer writes.
struct FixtureFile {
  std::string path;
  std::vector<uint8_t> bytes;
};

std::string EntryName(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
  return path;
}

class FontAsyncLoad : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    ResetFileMountState();
    ResetAsyncLoaders();
    ResetDrawQueueState();
    ClearGraphicCache();
    g_EngineReady = 0;
    oldDir_ = DxDefaultGetCurrentDirectory();
    ASSERT_EQ(DxDefaultChangeDirectory(dir_.WidePath().c_str()), 0);
    DxSetLogFolder(dir_.WidePath().c_str());
  }
  void TearDown() override {
    kit::testing::StopLoadWorkers();
    ResetAsyncLoaders();
    ResetDrawQueueState();
    ClearGraphicCache();
    DxSetAsyncLoad(0);
    DxSetLogFolder(nullptr);
    DxInstallFileHooks(nullptr);
    ResetFileMountState();
    DxDefaultChangeDirectory(oldDir_.c_str());
  }

  // Puts the files where the engine finds them: loose in the current folder, or only inside an archive
  // mounted the way the engine mounts its data.
  void Provide(const std::vector<FixtureFile>& files) {
    if (GetParam() == Source::kLooseFile) {
      for (const FixtureFile& f : files) dir_.WriteBytes(f.path, f.bytes);
      return;
    }
    std::vector<pack::PackItem> entries;
    for (const FixtureFile& f : files) entries.push_back({EntryName(f.path), f.bytes});
    dir_.WriteBytes("data.bin", pack::WritePackArchive(entries));
    g_BaseDir = dir_.WidePath();
    SetMountSlot(0, u"data", u"data.bin");
    for (int slot = 0; slot < kMountSlotCount; ++slot) MountSlot(slot);
    InstallFileHookTable();
  }

  void ProvideFont(const std::vector<uint8_t>& table) {
    Provide({{"font/test.lfw", table}, {"font/test_00.tga", Sheet(26)}, {"font/test_01.tga", Sheet(24)}});
  }

  // Pumps frames as the main loop does until the list reports everything loaded; the number of frames
  // it took, or -1 when it never did.
  static int PumpUntilLoaded(Tarvo::Resource::AsyncLoadResourceList& list) {
    for (int frame = 1; frame <= 2000; ++frame) {
      DxProcessMessages();
      UpdateAsyncLoaders();
      if (list.IsAllLoaded()) return frame;
      DxWaitMs(1);
    }
    return -1;
  }

  std::string LogText() const {
    std::ifstream file(dir_.File("Log.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  testsupport::TempFolder dir_;
  std::u16string oldDir_;
};

struct QueuedGlyph {
  int handle;
  SpriteRect source, destination;
};

std::vector<QueuedGlyph> TakeQueue() {
  std::vector<QueuedGlyph> out;
  for (const stDrawCommand& c : g_DrawQueue) {
    const int handle = c.ImageSet && !c.ImageSet->Handles.empty() ? c.ImageSet->Handles[0] : -1;
    out.push_back({handle, c.Image.Source, c.Image.Destination});
  }
  g_DrawQueue.clear();
  return out;
}

void ExpectSameQueue(const std::vector<QueuedGlyph>& a, const std::vector<QueuedGlyph>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].handle, b[i].handle);
    EXPECT_EQ(a[i].source.x, b[i].source.x);
    EXPECT_EQ(a[i].source.w, b[i].source.w);
    EXPECT_EQ(a[i].destination.x, b[i].destination.x);
    EXPECT_EQ(a[i].destination.y, b[i].destination.y);
    EXPECT_EQ(a[i].destination.w, b[i].destination.w);
  }
}

}  // namespace

TEST_P(FontAsyncLoad, LoadsOverSeveralFramesAndDrawsLikeASynchronousLoad) {
  ProvideFont(MakeLfwTable(16, 2, kGlyphs));
  DxSetAsyncLoad(1);
  Tarvo::CFontSprite2D async;
  Tarvo::Resource::AsyncLoadResourceList list;
  ASSERT_TRUE(async.LoadAsync(list, u"font/test.lfw", u".tga"));
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(async.GlyphCount(), 0);  // nothing is parsed before the pump runs the steps

  const int frames = PumpUntilLoaded(list);
  // Seek, size, read and parse each wait for the handle: at least four pump passes.
  EXPECT_GE(frames, 4);
  ASSERT_EQ(list.Size(), 3u);  // the table's loader, then one request per sheet
  for (size_t i = 0; i < list.Size(); ++i) EXPECT_TRUE(list.At(i).Success) << i;
  EXPECT_EQ(async.GlyphCount(), 4);
  EXPECT_EQ(async.GetFontSize(), 16);
  int w = 0, h = 0;
  ASSERT_EQ(DxGetImageSize(async.SheetSet(1)->Handles[0], &w, &h), 0);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(24, 16));

  Tarvo::CFontSprite2D sync;
  ASSERT_TRUE(sync.Load(u"font/test.lfw", u".tga"));
  const char16_t* text = u"AB\x3042N\nBA";
  async.DrawString(text, 100, 50, 1, 0xFFFFFFFF);
  const std::vector<QueuedGlyph> asyncDraws = TakeQueue();
  sync.DrawString(text, 100, 50, 1, 0xFFFFFFFF);
  EXPECT_EQ(asyncDraws.size(), 5u);
  ExpectSameQueue(asyncDraws, TakeQueue());
  async.DrawStringProportional(text, 0, 0, 1, 0xFFFFFFFF);
  const std::vector<QueuedGlyph> asyncProportional = TakeQueue();
  sync.DrawStringProportional(text, 0, 0, 1, 0xFFFFFFFF);
  ExpectSameQueue(asyncProportional, TakeQueue());
  int ax = 0, ay = 0, sx = 0, sy = 0;
  async.MeasureString(&ax, &ay, text, 3, 4);
  sync.MeasureString(&sx, &sy, text, 3, 4);
  EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(sx, sy));

  // The sheets belong to the list: finishing it empties the asynchronously loaded font's sets, while the
  // synchronous font keeps its own reference to the shared images.
  list.Finish();
  EXPECT_TRUE(async.SheetSet(0)->Handles.empty());
  ASSERT_EQ(sync.SheetSet(0)->Handles.size(), 1u);
  EXPECT_EQ(DxGetImageSize(sync.SheetSet(0)->Handles[0], &w, &h), 0);
}

// Loading the whole list at once, with no frame pumped: the table's steps run to their end, the sheets they
// queue are finished too, and the font is complete. A second call finds nothing left to do.
TEST_P(FontAsyncLoad, LoadAllNowCompletesTheTableAndItsSheetsWithoutAFrame) {
  ProvideFont(MakeLfwTable(16, 2, kGlyphs));
  DxSetAsyncLoad(1);
  Tarvo::CFontSprite2D font;
  Tarvo::Resource::AsyncLoadResourceList list;
  ASSERT_TRUE(font.LoadAsync(list, u"font/test.lfw", u".tga"));
  EXPECT_FALSE(list.IsAllLoaded());
  ASSERT_TRUE(list.LoadAllNow());
  ASSERT_EQ(list.Size(), 3u);
  for (size_t i = 0; i < list.Size(); ++i) EXPECT_TRUE(list.At(i).Success) << i;
  EXPECT_EQ(font.GlyphCount(), 4);
  for (int sheet = 0; sheet < 2; ++sheet) {
    SCOPED_TRACE(sheet);
    ASSERT_EQ(font.SheetSet(sheet)->Handles.size(), 1u);
    EXPECT_EQ(DxGetAsyncLoadState(font.SheetSet(sheet)->Handles[0]), 0);
  }
  EXPECT_TRUE(list.LoadAllNow());
  list.Finish();
}

TEST_P(FontAsyncLoad, UnusableTablesLeaveTheFontAsItWasAndTheListFinishes) {
  const std::vector<FixtureGlyph> one = {{'A', 0, 0, 10, 0, 0, 10, 10}};
  std::vector<uint8_t> truncated = MakeLfwTable(16, 1, one);
  truncated.erase(truncated.end() - 3, truncated.end());
  struct Case {
    const char* name;
    bool present;
    std::vector<uint8_t> table;
    bool asyncOpen;  // the kit's asynchronous loading on when the file is opened
    const char* logged;
    bool loaderSucceeds;
  };
  const Case kCases[] = {
      {"missing file, open in the background", false, {}, true, "cannot be opened", false},
      {"missing file, open at once", false, {}, false, "cannot be opened", false},
      {"wrong magic", true, MakeLfwTable(16, 1, one, -1, 0x0057464D), true, "not an LFW table", true},
      {"33 sheets", true, MakeLfwTable(16, 33, one), true, "more than 32 sheets", true},
      {"glyph count beyond the data", true, truncated, false, "glyph count larger than the file", true},
      {"empty file", true, {}, true, "shorter than its header", true},
  };
  auto nameOf = [](size_t i) { return "font/bad" + std::to_string(i) + ".lfw"; };
  std::vector<FixtureFile> files;
  for (size_t i = 0; i < std::size(kCases); ++i)
    if (kCases[i].present) files.push_back({nameOf(i), kCases[i].table});
  Provide(files);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    const std::string name = nameOf(i);
    FixtureFont font;
    ASSERT_TRUE(font.LoadTable(MakeLfwTable(20, 0, {{'Z', -1, 0, 5, 0, 0, 0, 0}})));
    DxSetAsyncLoad(c.asyncOpen ? 1 : 0);
    Tarvo::Resource::AsyncLoadResourceList list;
    const std::u16string path = testsupport::Wide(name);
    EXPECT_TRUE(font.LoadAsync(list, path.c_str(), u".tga"));
    ASSERT_GT(PumpUntilLoaded(list), 0);
    ASSERT_EQ(list.Size(), 1u);  // no sheet was asked for
    EXPECT_EQ(list.At(0).Success, c.loaderSucceeds);
    EXPECT_EQ(font.GlyphCount(), 1);
    EXPECT_EQ(font.GetFontSize(), 20);
    EXPECT_NE(font.FindGlyph('Z'), nullptr);
    EXPECT_EQ(font.FindGlyph('A'), nullptr);
    EXPECT_NE(LogText().find("font table " + name + ": " + c.logged), std::string::npos) << LogText();
    EXPECT_TRUE(g_AsyncLoaders.empty());
    EXPECT_NO_THROW(list.Finish());
  }
}

TEST_P(FontAsyncLoad, FontDestroyedBeforeItsLoadOrItsListEnds) {
  ProvideFont(MakeLfwTable(16, 2, kGlyphs));
  DxSetAsyncLoad(1);
  Tarvo::Resource::AsyncLoadResourceList list;
  // Gone while the table is still being read: the parse step only closes the file.
  auto* early = new Tarvo::CFontSprite2D;
  early->LoadAsync(list, u"font/test.lfw", u".tga");
  DxProcessMessages();
  UpdateAsyncLoaders();
  delete early;
  // Gone after its sheets joined the list: finishing the list must not touch its sets.
  auto* late = new Tarvo::CFontSprite2D;
  late->LoadAsync(list, u"font/test.lfw", u".tga");
  ASSERT_GT(PumpUntilLoaded(list), 0);
  EXPECT_EQ(list.Size(), 4u);  // two loaders and the late font's two sheets
  const int sheet = late->SheetSet(0)->Handles[0];
  delete late;
  list.Finish();
  EXPECT_FALSE(IsCachedGraphic(sheet));  // the list still gave the sheets back
}

INSTANTIATE_TEST_SUITE_P(Sources, FontAsyncLoad, ::testing::Values(Source::kLooseFile, Source::kArchive),
                         SourceName);
