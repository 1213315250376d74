// testcard: the sprite test card.
//   testcard <data folder> <out.png> [--size WxH] [--window]
// Headless unless --window is given (or QUILLMOOR_HEADLESS=1 forces it). Writes <out.png> and, beside it,
// <out.png>.txt: every draw call the kit recorded, one per line, to compare the picture with.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"
#include "kit/testing/draw_log.h"
#include "kit/testing/headless.h"
#include "kit/testing/pixels.h"
#include "shell/game_hooks.h"

namespace {

namespace fs = std::filesystem;

// A 32-bit TGA (rows top-down) of a pattern that shows its orientation: outlined body, a dark bar along the
// top edge and a marker square in the top-left corner.
void WritePatternTga(const fs::path& path, int w, int h, uint32_t body, uint32_t mark) {
  std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h),
                              uint8_t(h >> 8), 32, 0x28};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = body;
      if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) c = 0xFF202020;
      else if (y < h / 6) c = 0xFF303080;
      else if (x < w / 3 && y < h / 2) c = mark;
      out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
    }
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

stSpriteSheetTable cardSheet;

void LoadCardImages(const fs::path& dir) {
  WritePatternTga(dir / "pattern.tga", 128, 96, 0xFFE0C080, 0xFFD02020);
  WritePatternTga(dir / "sheet.tga", 200, 100, 0xFF80C0E0, 0xFF20A020);
  g_ImageSetCount = 8;
  InitImageSets();
  LoadImageSet((dir / "pattern.tga").u16string(), 1, 0, 1, g_TransparentColor);
  for (int kind : {2, 6, 7}) LoadImageSet((dir / "pattern.tga").u16string(), kind == 2 ? 2 : kind - 3, 1, kind, 0);
  // A sheet set by hand: one 100x80 cell trimmed 10, 10 into a 120x100 frame.
  stSpriteCell cell;
  cell.X = 50; cell.Y = 10; cell.Width = 100; cell.Height = 80;
  cell.OffsetX = 10; cell.OffsetY = 10; cell.FrameWidth = 120; cell.FrameHeight = 100;
  cardSheet.Cells = {cell};
  LoadImageSet((dir / "sheet.tga").u16string(), 5, 1, 1, 0);
  stImageSet& sheet = g_ImageSets[5];
  sheet.Sources = sheet.Handles;
  sheet.SourcesNotOwned = 1;
  sheet.CellTable = &cardSheet;
}

void Label(int slot, const char16_t* text, int x, int y) {
  if (g_Fonts[slot]) g_Fonts[slot]->DrawStringProportional(text, x, y, 0x7FFF, 0xFFFFFFFF);
}

void QueueCard() {
  const SpriteRect src{0, 0, 128, 96};
  // Background panels for the blend kinds: grey, so additive and x4 modes show.
  for (int i = 0; i < 4; ++i) DrawImage(1, {100, 80, 1, 1}, {960.0f + i * 230, 560, 220, 200}, 0xF000, 0xFF707070);
  // Priorities: three overlapping sprites queued front-to-back; the lowest priority is drawn last, on top.
  DrawImage(1, src, {60, 100, 128, 96}, 0x9000, 0xFFFFFFFF);
  DrawImage(1, src, {100, 130, 128, 96}, 0x8800, 0xFF80FF80);
  DrawImage(1, src, {140, 160, 128, 96}, 0x8000, 0xFF8080FF);
  Label(0, u"優先順：赤→緑→青", 60, 280);
  // Flips 0..3.
  for (int flip = 0; flip < 4; ++flip) {
    DrawImageEx(1, src, {380.0f + flip * 150, 100, 128, 96}, 0x8000, 0, 0.5f, 0.5f, 0xFFFFFFFF, flip);
  }
  Label(0, u"反転 0 1 2 3", 380, 210);
  // Rotations by 30 degrees steps, and scales.
  for (int i = 0; i < 4; ++i) {
    DrawImageEx(1, src, {1000.0f + i * 200, 100, 128, 96}, 0x8000, i * 65536 / 12, 0.5f, 0.5f, 0xFFFFFFFF, 0);
  }
  Label(0, u"回転 0° 30° 60° 90°", 1000, 240);
  DrawImage(1, src, {60, 340, 64, 48}, 0x8000, 0xFFFFFFFF);
  DrawImage(1, src, {150, 340, 256, 96}, 0x8000, 0xFFFFFFFF);
  DrawImage(1, src, {430, 340, 128, 192}, 0x8000, 0xFFFFFFFF);
  Label(0, u"拡大縮小", 60, 540);
  // Tints.
  const uint32_t tints[] = {0xFFFF4040, 0xFF40FF40, 0xFF4040FF, 0x80FFFFFF};
  for (int i = 0; i < 4; ++i) DrawImage(1, src, {620.0f + i * 140, 340, 128, 96}, 0x8000, tints[i]);
  Label(0, u"色合い", 620, 450);
  // Blend kinds 1, 2, 6 (alpha x4 colour), 7 (additive x4 colour) over grey.
  const int slots[] = {1, 2, 3, 4};
  const uint32_t blendColors[] = {0xFFFFFFFF, 0xFF808080, 0xFF404040, 0xFF404040};  // x4 kinds: 64 is x1
  for (int i = 0; i < 4; ++i) DrawImage(slots[i], src, {1006.0f + i * 230, 600, 128, 96}, 0x8000, blendColors[i]);
  Label(0, u"合成 1 2 6 7", 960, 770);
  // A cell: uncentred, clipped to its right half, and centred with its left quarter clipped.
  DrawCell(5, 0, 60, 620, 0x8000, 0, 1, 1, 0xFFFFFFFF, 0, false, 0, 0, 1, 1);
  DrawCell(5, 0, 220, 620, 0x8000, 0, 1, 1, 0xFFFFFFFF, 0, false, 0, 0, 0.5f, 1);
  DrawCell(5, 0, 480, 670, 0x8000, 0, 1.5f, 1.5f, 0xFFFFFFFF, 0, true, 0.25f, 0, 1, 1);
  Label(0, u"切取：そのまま・右半分・左を切る", 60, 770);
  // One line in each demo font.
  const char16_t* line = u"文字見本 あいうえお カタカナ「日本語」！？♪… ABC 0123";
  const uint32_t colors[] = {0xFFFFFFFF, 0xFFFFE080, 0xFF80FFFF, 0xFFFF80FF};
  const int fontSlots[] = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    if (g_Fonts[fontSlots[i]]) g_Fonts[fontSlots[i]]->DrawString(line, 60, 830 + i * 36, 0x7FFF, colors[i]);
  }
  if (g_Fonts[5]) g_Fonts[5]->DrawStringProportional(u"font_rubi.lfw るびのもじ ルビ 12px", 1000, 830, 0x7FFF, 0xFFFFFFFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: testcard <data folder> <out.png> [--size WxH] [--window]\n");
    return 2;
  }
  const fs::path data = argv[1];
  const std::string outPath = argv[2];
  int width = 1920, height = 1080;
  bool window = false;
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--window")) window = true;
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
  }
  SetProgramStartValues(ProgramStart::kHarness);
  if (!window) kit::testing::EnableHeadless();
  DxSetScreenMode(width, height, 32, 60);
  if (DxInit() != 0) {
    std::fprintf(stderr, "testcard: the kit did not start\n");
    return 1;
  }
  g_WindowWidth = width;
  g_WindowHeight = height;
  ApplyScreenScaling(-1);
  const fs::path scratch = fs::temp_directory_path() / "quillmoor_testcard";
  fs::create_directories(scratch);
  LoadCardImages(scratch);
  const char* fonts[] = {"font.lfw", "font_shortm.lfw", nullptr, "font_stasel.lfw", "font_stasel_s.lfw", "font_rubi.lfw"};
  for (int slot = 0; slot < 6; ++slot) {
    if (fonts[slot] && !CreateSpriteFont((data / fonts[slot]).u16string().c_str(), slot)) {
      std::fprintf(stderr, "testcard: cannot load %s\n", fonts[slot]);
    }
  }
  DxSetClearColor(24, 28, 40, 255);
  DxClearDrawTarget(nullptr);
  kit::testing::StartDrawLog();
  g_DrawQueue.clear();
  QueueCard();
  SortDrawQueue();
  ExecuteDrawQueue();
  FlipScreen();
  std::ofstream log(outPath + ".txt");
  for (const kit::testing::DrawCall& call : kit::testing::DrawLog()) {
    kit::testing::PrintTo(call, &log);
    log << '\n';
  }
  kit::testing::StopDrawLog();
  const bool saved = kit::testing::SaveBackBufferPng(outPath);
  if (window) {
    for (int frame = 0; frame < 300 && DxProcessMessages() == 0; ++frame) {
      DxClearDrawTarget(nullptr);
      ExecuteDrawQueue();
      FlipScreen();
      DxWaitMs(16);
    }
  }
  g_DrawQueue.clear();
  DeleteAllFonts();
  ReleaseAllImageSets();
  DxShutdown();
  fs::remove_all(scratch);
  if (!saved) std::fprintf(stderr, "testcard: cannot write %s\n", outPath.c_str());
  return saved ? 0 : 1;
}
