// Bitmap fonts: the "LFW" reader's refusals, the table file's read, sheet names, and the pen positions of
// the text walks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/draw_queue.h"
#include "engine/font.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/testing/handles.h"
#include "lfw_fixture.h"
#include "support/memory_files.h"
#include "support/temp_folder.h"

namespace {

// 'A' 12 wide (x offset 2, advance 12), 'B' 14 wide, U+3042 24 wide, 'N' without an image, and a character
// beyond the BMP. All on sheet 0 except 'N'.
const std::vector<FixtureGlyph> kGlyphs = {
    {'A', 0, 2, 12, 0, 0, 12, 32},         {'B', 0, 1, 14, 12, 0, 26, 32},
    {0x3042, 0, 0, 24, 26, 0, 50, 32},     {'N', -1, 0, 9, 0, 0, 0, 0},
    {0x1F600, 0, 0, 30, 50, 0, 80, 32},
};

// Each test starts with an empty draw queue and with font_ loaded from a size-32, one-sheet table
// of kGlyphs. Half-width stays on because nothing disables it. Draws go into g_DrawQueue, which
// TakeXs reads back.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDrawQueueState();
    ASSERT_TRUE(font_.LoadTable(MakeLfwTable(32, 1, kGlyphs)));
  }
  void TearDown() override {
    ResetDrawQueueState();
    DeleteAllFonts();
  }
  // Destination x of each queued glyph, then clears the queue.
  std::vector<float> TakeXs() {
    std::vector<float> xs;
    for (const stDrawCommand& c : g_DrawQueue) xs.push_back(c.Image.Destination.x);
    g_DrawQueue.clear();
    return xs;
  }
  FixtureFont font_;
};

// The log written into a folder of its own for the object's lifetime.
class LoggedToFolder {
 public:
  LoggedToFolder() { DxSetLogFolder(dir_.WidePath().c_str()); }
  ~LoggedToFolder() { DxSetLogFolder(nullptr); }
  std::string Text() const { return dir_.Read("Log.txt"); }

 private:
  testsupport::TempFolder dir_;
};

}  // namespace

// Every case checks both the return value and FindGlyph('A'), so a refused table must also leave
// no glyph behind.
TEST(LfwTable, Refusals) {
  const std::vector<FixtureGlyph> one = {{'A', 0, 0, 10, 0, 0, 10, 10}};
  std::vector<uint8_t> truncatedRecord = MakeLfwTable(26, 1, one);
  truncatedRecord.pop_back();
  std::vector<uint8_t> shortHeader = MakeLfwTable(26, 1, {});
  // The header alone is longer than 13 bytes, so this case fails on the header before any record
  // is read.
  shortHeader.resize(13);
  struct Case { const char* name; std::vector<uint8_t> bytes; bool loads; };
  const Case kCases[] = {
      {"one glyph", MakeLfwTable(26, 1, one), true},
      {"32 sheets", MakeLfwTable(26, 32, one), true},
      {"0 sheets", MakeLfwTable(26, 0, one), true},
      {"33 sheets", MakeLfwTable(26, 33, one), false},
      {"255 sheets", MakeLfwTable(26, 255, one), false},
      {"wrong magic", MakeLfwTable(26, 1, one, -1, 0x0057464D), false},
      {"header cut short", shortHeader, false},
      {"last record cut short", truncatedRecord, false},
      {"glyph count past the data", MakeLfwTable(26, 1, one, 2), false},
      {"glyph count that overflows 32 bits when multiplied", MakeLfwTable(26, 1, one, 0x10000001), false},
      {"empty", {}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Tarvo::CFontSprite2D font;
    EXPECT_EQ(font.CreateSheetTableFromMemory(u"t.lfw", c.bytes.data(), c.bytes.size(), nullptr), c.loads);
    EXPECT_EQ(font.FindGlyph('A') != nullptr, c.loads);
  }
}

// The table is read whole through the kit's file-read handles, opened at once or in the background; a file
// that does not open, or that yields fewer bytes than its size (rewritten between the open and the size),
// is refused with the reason in the log and leaves the font as it was.
TEST(LfwFile, ReadWholeOrRefused) {
  // The table has zero sheets, so loading it asks for no sheet images and only the table read is
  // tested.
  const std::vector<uint8_t> table = MakeLfwTable(26, 0, kGlyphs);
  std::vector<uint8_t> grown = table;
  grown.resize(table.size() + 16);
  struct Case {
    const char* name;
    std::u16string path;
    bool async;
    const char* logged;  // null: the table loads
  };
  const Case kCases[] = {
      {"a table", u"font/good.lfw", false, nullptr},
      {"a table opened in the background", u"font/good.lfw", true, nullptr},
      {"a missing file", u"font/none.lfw", false, "font table font/none.lfw: cannot be opened"},
      {"a missing file opened in the background", u"font/none.lfw", true, "font table font/none.lfw: cannot be opened"},
      {"an empty path", u"", false, "font table : cannot be opened"},
      {"a file grown after its open", u"font/grown.lfw", false, "font table font/grown.lfw: shorter than its size"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fixtures::MemoryFiles files;
    files.Add(u"font/good.lfw", table);
    // grown.lfw opens on the first version but reports the size of the second, which is 16 bytes
    // longer, so the whole-file read comes back short.
    files.AddVersions(u"font/grown.lfw", {table, grown});
    const LoggedToFolder log;
    FixtureFont font;
    // The font already holds 'Z' from this table. Every case checks that it is still there,
    // whether the load succeeds or fails.
    ASSERT_TRUE(font.LoadTable(MakeLfwTable(20, 0, {{'Z', -1, 0, 5, 0, 0, 0, 0}})));
    DxSetAsyncLoad(c.async ? 1 : 0);
    EXPECT_EQ(font.Load(c.path.c_str(), nullptr), c.logged == nullptr);
    // Background loading is switched off again before pending loads are finished, so any read the
    // load started has ended before the glyphs are checked.
    DxSetAsyncLoad(0);
    kit::testing::FinishPendingLoads();
    EXPECT_EQ(font.FindGlyph('A') != nullptr, c.logged == nullptr);
    EXPECT_NE(font.FindGlyph('Z'), nullptr);
    if (c.logged) {
      EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
  }
  // The load workers are stopped once, after all cases, rather than per case.
  kit::testing::StopLoadWorkers();
}

// A table larger than the cap is refused by the size the file gives, before a buffer is made for it.
TEST(LfwFile, LargerThanTheCap) {
  fixtures::MemoryFiles files;
  // The handle is opened on a small file, so only the size is that of the large one.
  std::vector<std::vector<uint8_t>> versions(1, MakeLfwTable(26, 0, kGlyphs));
  // 64 << 20 is 67,108,864 bytes (64 MiB), so adding one gives the smallest size over the cap.
  versions.emplace_back((size_t(64) << 20) + 1);
  files.AddVersions(u"font/huge.lfw", std::move(versions));
  const LoggedToFolder log;
  Tarvo::CFontSprite2D font;
  EXPECT_FALSE(font.Load(u"font/huge.lfw", nullptr));
  // The font began empty and stays empty, because the table is refused by size alone.
  EXPECT_EQ(font.GlyphCount(), 0);
  EXPECT_NE(log.Text().find("font table font/huge.lfw: larger than the 64 MiB a table may take"), std::string::npos)
      << log.Text();
}

TEST(LfwTable, ZeroSheetsAdvanceButDrawNothing) {
  ResetDrawQueueState();
  FixtureFont font;
  ASSERT_TRUE(font.LoadTable(MakeLfwTable(32, 0, kGlyphs)));
  int x = 0, y = 0;
  // Half-width with size 32 gives each of A and B an advance of 16, so x = 0 + 16 + 16 = 32 even
  // though no sheet exists.
  font.MeasureString(&x, &y, u"AB", 0, 0);
  EXPECT_EQ(x, 32);
  font.DrawString(u"AB", 0, 0, 0x8000, 0xFFFFFFFF);
  // With zero sheets there is no image to queue, although the pen still moves.
  EXPECT_TRUE(g_DrawQueue.empty());
}

TEST(LfwTable, SheetNames) {
  struct Case { std::u16string table; int sheet; std::u16string name; };
  const Case kCases[] = {
      {u"font.lfw", 0, u"font_00.tga"},
      {u"font_rubi.lfw", 12, u"font_rubi_12.tga"},
      {u"dir/a.b.lfw", 31, u"dir/a.b_31.tga"},
      {u"noextension", 1, u"noextension_01.tga"},
      {std::u16string(600, u'x') + u".lfw", 2, std::u16string(600, u'x') + u"_02.tga"},
  };
  // For example, "dir/a.b.lfw" loses only its last extension and gains "_31" and the image
  // extension. The 600-character name shows that no length cap applies.
  for (const Case& c : kCases) EXPECT_EQ(Tarvo::SheetImageName(c.table, c.sheet, u".tga"), c.name);
}

TEST(LfwTable, LaterTablesAddGlyphsWithoutReplacing) {
  FixtureFont font;
  ASSERT_TRUE(font.LoadTable(MakeLfwTable(32, 1, {{'A', 0, 0, 5, 0, 0, 5, 5}})));
  // The second table's 'A' is ignored and only 'Z' is added, but the font size becomes the second
  // table's 20.
  ASSERT_TRUE(font.LoadTable(MakeLfwTable(20, 1, {{'A', 0, 0, 7, 0, 0, 7, 7}, {'Z', 0, 0, 3, 0, 0, 3, 3}})));
  int advance = 0;
  EXPECT_TRUE(font.GetGlyphMetrics(u"A", nullptr, &advance, nullptr));
  EXPECT_EQ(advance, 5);
  EXPECT_TRUE(font.GetGlyphMetrics(u"Z", nullptr, nullptr, nullptr));
  EXPECT_EQ(font.GetFontSize(), 20);
}

TEST_F(FontTest, FixedAdvanceWalk) {
  struct Case { const char* name; std::u16string text; bool halfWidth; int spacing; std::vector<float> xs; };
  // The pen starts at 100 and each glyph is drawn at pen plus its x offset. Half-width letters
  // advance 16: A at 102, then B at 116 + 1 = 117. Full width puts B at 132 + 1, and spacing 4
  // puts it at 136 + 1. A tab is 4 × 32, so A lands at 100 + 128 + 2 = 230. Backspace takes the
  // pen from 132 back to 100, so B lands at 101.
  const Case kCases[] = {
      {"half-width letters", u"AB", true, 0, {102, 117}},
      {"full-width letters", u"AB", false, 0, {102, 133}},
      {"spacing joins the advance", u"AB", false, 4, {102, 137}},
      {"kana always takes the full advance", u"\u3042A", true, 0, {100, 134}},
      {"tab is four advances", u"\tA", false, 0, {230}},
      {"backspace puts the next glyph over", u"A\bB", false, 0, {102, 101}},
      {"space is half an advance", u"A B", false, 0, {102, 149}},
      {"no image advances by the size", u"NA", true, 0, {134}},
      {"missing character does not move the pen", u"A?B", true, 0, {102, 117}},
      {"new line returns to x", u"A\nB\rA", true, 0, {102, 101, 102}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FixtureFont font;
    ASSERT_TRUE(font.LoadTable(MakeLfwTable(32, 1, kGlyphs)));
    // A fresh font per case keeps one case's half-width and spacing settings from carrying into
    // the next.
    if (!c.halfWidth) font.DisableHalfWidth();
    font.SetSpacing(c.spacing);
    font.DrawString(c.text.c_str(), 100, 50, 0x8000, 0xFFFFFFFF);
    EXPECT_EQ(TakeXs(), c.xs);
  }
  // Both \n and \r move down one size, so y goes 50, 82, 114. B's source x 12 and width 14 come
  // from its table entry.
  font_.DrawString(u"A\nB\rA", 100, 50, 0x8000, 0xFFFFFFFF);
  ASSERT_EQ(g_DrawQueue.size(), 3u);
  EXPECT_FLOAT_EQ(g_DrawQueue[1].Image.Destination.y, 82);
  EXPECT_FLOAT_EQ(g_DrawQueue[2].Image.Destination.y, 114);
  EXPECT_FLOAT_EQ(g_DrawQueue[1].Image.Source.x, 12);
  EXPECT_FLOAT_EQ(g_DrawQueue[1].Image.Source.w, 14);
}

TEST_F(FontTest, ProportionalWalk) {
  struct Case { const char* name; std::u16string text; std::vector<float> xs; };
  // In the proportional walk the x offset is not used. A glyph is drawn at pen + 1 and the pen
  // moves by its advance + 1, so A is at 101, the pen moves to 113, and B is at 114. In the tab
  // case the pen goes to 228, A is at 229, the pen moves to 241, backspace subtracts 32 to reach
  // 209, and B is at 210.
  const Case kCases[] = {
      {"own advance plus one", u"AB", {101, 114}},
      {"space is half the size", u"A B", {101, 130}},
      {"no image advances half the size", u"NA", {117}},
      {"tab and backspace use the size", u"\tA\bB", {229, 210}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    font_.DrawStringProportional(c.text.c_str(), 100, 50, 0x8000, 0xFFFFFFFF);
    EXPECT_EQ(TakeXs(), c.xs);
  }
}

TEST_F(FontTest, MeasureWalks) {
  // With spacing 2 a fixed full advance is 34 and a half-width one is 34 / 2 = 17. Proportional
  // measuring ignores spacing, giving (12 + 1) + (14 + 1). Its returned x is where the pen ends,
  // which after "A\n" is back at the start, 10.
  font_.SetSpacing(2);
  struct Case { const char* name; std::u16string text; bool proportional; int x, y; };
  const Case kCases[] = {
      {"fixed: half-width letters", u"AB", false, 10 + 34, 5},
      {"fixed: no image takes the advance", u"N", false, 10 + 34, 5},
      {"fixed: new line adds size and spacing", u"A\nB", false, 10 + 17, 5 + 34},
      {"fixed: space", u" ", false, 10 + 17, 5},
      {"proportional: glyphs", u"AB", true, 10 + 13 + 15, 5},
      {"proportional: new line adds the size", u"A\n", true, 10, 5 + 32},
      {"proportional: no image", u"N", true, 10 + 16, 5},
      {"missing characters", u"??", true, 10, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int x = -1, y = -1;
    if (c.proportional) {
      font_.MeasureStringProportional(&x, &y, c.text.c_str(), 10, 5);
    } else {
      font_.MeasureString(&x, &y, c.text.c_str(), 10, 5);
    }
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(FontTest, SurrogatePairIsOneGlyph) {
  // The returned 2 is the number of code units consumed. Source x 50 comes from the emoji's table
  // entry.
  EXPECT_EQ(font_.DrawChar(u"\U0001F600", {0, 0, 30, 32}, 0x8000, 0xFFFFFFFF), 2);
  ASSERT_EQ(g_DrawQueue.size(), 1u);
  EXPECT_FLOAT_EQ(g_DrawQueue[0].Image.Source.x, 50);
  g_DrawQueue.clear();
  font_.DrawString(u"\U0001F600A", 0, 0, 0x8000, 0xFFFFFFFF);
  // A character beyond the BMP takes the full 32 advance even with half-width on, so A lands at 32
  // + 2 = 34.
  EXPECT_EQ(TakeXs(), (std::vector<float>{0, 34}));
  int w = 0, h = 0;
  EXPECT_EQ(font_.GetCharSize(u"\U0001F600", &w, &h), 2);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 32);
}

TEST_F(FontTest, CharQueries) {
  int w = 0, h = 0;
  // 'N' has an entry but no image, so the count is 1 and the width is -1. An absent character and
  // an empty string both return 0.
  EXPECT_EQ(font_.GetCharSize(u"N", &w, &h), 1);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(font_.GetCharSize(u"?", &w, &h), 0);
  EXPECT_EQ(font_.GetCharSize(u"", &w, &h), 0);
  // DrawChar on 'N' consumes one unit but queues nothing, so the only queued command is the
  // rotated 'A'.
  EXPECT_EQ(font_.DrawChar(u"N", {0, 0, 1, 1}, 0x8000, 0xFFFFFFFF), 1);
  EXPECT_EQ(font_.DrawCharRotated(u"A", {5, 6, 12, 32}, 0x8000, 0xFFFFFFFF, 4096), 1);
  ASSERT_EQ(g_DrawQueue.size(), 1u);
  EXPECT_EQ(g_DrawQueue[0].Image.Angle, 4096);
  EXPECT_FLOAT_EQ(g_DrawQueue[0].Image.CenterX, 0);
  int offset = 0, advance = 0, extra = 0;
  EXPECT_TRUE(font_.GetGlyphMetrics(u"A", &offset, &advance, &extra));
  EXPECT_EQ(offset, 2);
  EXPECT_EQ(advance, 12);
  EXPECT_EQ(extra, 0x5A);
  EXPECT_TRUE(font_.GetGlyphSize(u"B", &w, &h));
  EXPECT_EQ(w, 14);
}

// A high surrogate just before the terminator must not pair with it and walk past the end of the text.
TEST_F(FontTest, LoneHighSurrogateAtTheEnd) {
  std::vector<char16_t> text = {u'A', char16_t(0xD83D), 0};
  font_.DrawString(text.data(), 0, 0, 0x8000, 0xFFFFFFFF);
  int x = 0, y = 0;
  font_.MeasureStringProportional(&x, &y, text.data(), 0, 0);
  // 13 is A's advance 12 plus 1. The lone surrogate adds nothing.
  EXPECT_EQ(x, 13);
  // The lone surrogate is not paired with the terminator, so nothing is consumed.
  EXPECT_EQ(font_.DrawChar(text.data() + 1, {0, 0, 1, 1}, 0x8000, 0xFFFFFFFF), 0);
}

TEST(FontSlots, FailedLoadLeavesTheSlotEmpty) {
  DeleteAllFonts();
  testsupport::TempFolder dir;
  const std::u16string good = testsupport::Wide(dir.WriteBytes("good.lfw", MakeLfwTable(26, 0, kGlyphs)));
  // Slot 3 takes a loaded font whose glyph count matches the table.
  EXPECT_TRUE(CreateSpriteFont(good.c_str(), 3));
  ASSERT_NE(g_Fonts[3], nullptr);
  EXPECT_EQ(g_Fonts[3]->GlyphCount(), int(kGlyphs.size()));
  // A failed load into an occupied slot empties it rather than keeping the earlier font.
  EXPECT_FALSE(CreateSpriteFont(dir.WideFile("missing.lfw").c_str(), 3));
  EXPECT_EQ(g_Fonts[3], nullptr);
  // Slots 10 and -1 are refused by the slot range check before any file is touched.
  EXPECT_FALSE(CreateSpriteFont(good.c_str(), 10));
  EXPECT_FALSE(CreateSpriteFont(good.c_str(), -1));
  DeleteAllFonts();
}
