// The gallery's sheet slots and its wipe page; see sheet_slots.h.
#include "tools/effectgallery/sheet_slots.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/angles_random.h"
#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/wipe.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/testing/images.h"
#include "stageworld/character_manager.h"
#include "tools/effectgallery/contact_sheet.h"
#include "tools/effectgallery/row_canvas.h"

namespace gallery {
namespace {

// Sheet slots the effect kinds draw from that no loader of the game fills.
constexpr int kUnloadedSheetSlots[] = {
    kSparklerSheetSet,    kChipSheetSet,         kFlickerSheetSet,      kFlareSheetSet,       kRippleSheetSet,
    kPuffSheetSet,        kBloomSheetSet,        kRisingLabelSheetSet,  kEmberSheetSet,       kLanternSheetSet,
    kDangerFrameSheetSet, kPopSheetSet,          kGreyCellSheetSet,     kLoopingFlareSheetSet, kGreyParticleSheetSet,
    kGreyParticle2SheetSet, kWipeRiserSheetSet,  kValuePopupSheetSet,   kCurtainSheetSet,     kBreakableSheetSet,
    kDamageDigitSheetSet, kDamageDigit2SheetSet, kBannerSheetSet};
constexpr int kStandInCells = 20;
constexpr int kStandInSize = 48;
// The frames sampled into the eight tiles; the last one, 120, also ends the stepping loop in
// RenderWipePage.
constexpr int kWipeFrames[kTilesPerRow] = {0, 5, 13, 20, 30, 40, 60, 120};

// A soft disc in the slot's colour with a darker ring marking the cell's edge, so the cell's size, centre
// and rotation read at a glance.
int MakeStandInCell(int slot, int cell) {
  kit::testing::RgbaImage image;
  image.width = image.height = kStandInSize;
  image.rgba.assign(size_t(kStandInSize) * kStandInSize * 4, 0);
  // Colours depend on the slot, and blue also on the cell, and stay in 90 to 249; for example,
  // slot 1, cell 0 gives red 143, green 187 and blue 121.
  const uint8_t red = uint8_t(90 + slot * 53 % 160), green = uint8_t(90 + slot * 97 % 160);
  const uint8_t blue = uint8_t(90 + (slot * 31 + cell * 40) % 160);
  const float half = kStandInSize / 2.0f;
  for (int y = 0; y < kStandInSize; ++y) {
    for (int x = 0; x < kStandInSize; ++x) {
      // Distance from the cell's centre in half-sizes: 0 at the centre and 1 at the inscribed
      // circle.
      const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
      // The edge also includes column 24, a vertical line through the centre that shows the cell's
      // rotation.
      const bool edge = x == 0 || y == 0 || x == kStandInSize - 1 || y == kStandInSize - 1 || x == kStandInSize / 2;
      uint8_t* p = &image.rgba[(size_t(y) * kStandInSize + x) * 4];
      p[0] = red, p[1] = green, p[2] = blue;
      // Edge pixels get alpha 160; elsewhere alpha falls linearly from 255 at the centre to 0 at
      // the circle and stays 0 outside it.
      p[3] = edge ? 160 : uint8_t(d < 1 ? 255 * (1 - d) : 0);
    }
  }
  return kit::testing::MakeImage(image);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector, which is passed to ParseDotTables with
  // size 0.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool LoadSheetSlots(const std::filesystem::path& data) {
  const std::vector<uint8_t> bytes = ReadBytes(data / "img/dot.bin");
  std::string error;
  if (!ParseDotTables(bytes.data(), bytes.size(), g_DotTables, error)) {
    std::fprintf(stderr, "effectgallery: img/dot.bin: %s\n", error.c_str());
    return false;
  }
  // The tables name their sheets relative to the data folder.
  const std::u16string oldDir = DxDefaultGetCurrentDirectory();
  // If the directory change fails, nothing is loaded and the current directory stays as it was.
  if (DxDefaultChangeDirectory(data.u16string().c_str()) != 0) return false;
  // Each entry gives the dot.bin table index, the slot it fills, and the blend kind.
  const struct { int table, slot, blend; } kSheets[] = {{25, kSmokeSparkSheetSet, 7},
                                                        {24, kBurstSheetSet, 7},
                                                        {26, kOrbitSheetSet, 7},
                                                        {23, kParticleSheetSet, 7},
                                                        {kWipeSheetTable, kWipeSheetSet, 6}};
  bool ok = true;
  for (const auto& s : kSheets) {
    LoadSheetImageSet(g_DotTables[size_t(s.table)], s.slot, 1, s.blend, g_TransparentColor);
    // ok survives only if every handle of every slot is valid; a slot with no handles adds no
    // failure.
    for (int handle : g_ImageSets[size_t(s.slot)].Handles) ok = ok && handle != -1;
  }
  // The directory is restored even when a cell failed, so later relative paths resolve as before.
  DxDefaultChangeDirectory(oldDir.c_str());
  if (!ok) std::fprintf(stderr, "effectgallery: a cell of the dot.bin sheets did not load\n");
  return ok;
}

bool FillUnloadedSheetSlots() {
  bool ok = true;
  for (int slot : kUnloadedSheetSlots) {
    stImageSet& set = g_ImageSets[size_t(slot)];
    ReleaseImageSet(set);
    set.Handles.clear();
    for (int cell = 0; cell < kStandInCells; ++cell) set.Handles.push_back(MakeStandInCell(slot, cell));
    set.BlendKind = 1;
    set.OwnsHandles = 1;
    for (int handle : set.Handles) ok = ok && handle != -1;
  }
  return ok;
}

// Matches by address against each unloaded slot's set; a null pointer or any other set gives -1.
int StandInSheetSlot(const stImageSet* set) {
  for (int slot : kUnloadedSheetSlots)
    if (set == &g_ImageSets[size_t(slot)]) return slot;
  return -1;
}

bool RenderWipePage(const std::filesystem::path& data, const std::filesystem::path& out, Output output) {
  LoadImageSet((data / "img/system/wipe.png").u16string(), kWipeSet, 0, 1, g_TransparentColor);
  std::optional<ContactSheet> sheet;
  // The sheet has 18 rows, one per pattern.
  if (output == Output::kPages) sheet.emplace(18);
  for (int pattern = 0; pattern < 18; ++pattern) {
    // Each pattern starts from a reset world and wipe state with its own number as the seed, so
    // the effects it spawns repeat from run to run.
    ResetStageWorld();
    ResetWipe();
    SeedRandom(static_cast<uint32_t>(pattern));
    cWipeManagerObj.WipeSet(pattern);
    RowCanvas captions(nullptr);
    int tile = 0;
    // The world and the transition are stepped on every frame from 0 to 120, but only the eight
    // key frames are drawn.
    for (int f = 0; f <= kWipeFrames[kTilesPerRow - 1]; ++f) {
      g_DrawQueue.clear();
      cCharacterManagerObj.ActivateInView();
      RunEffects();
      DrawTransition();
      // tile points at the next key frame; since kWipeFrames increases and ends at the loop's last
      // frame, tile reaches 8 just as the loop ends and never indexes past the array.
      if (f != kWipeFrames[tile]) continue;
      // Set before ExecuteQueue clears the target and put back to black afterwards, so other
      // drawing keeps a black background.
      DxSetClearColor(60, 100, 140, 255);  // a plain scene under the wipe
      if (sheet) {
        ExecuteQueue();
        // The whole screen is scaled into the tile; the RowCanvas, which has no frame target,
        // carries only the captions.
        sheet->PutScaledScreen(pattern, tile, ReadScreen());
        captions.PutCaption(tile, "wipe " + std::to_string(pattern) + "  F " + std::to_string(f));
      } else {
        DrawFrame();
      }
      DxSetClearColor(0, 0, 0, 255);
      ++tile;
    }
    if (sheet) captions.CopyInto(*sheet, pattern);
  }
  // The world and wipe are left reset, so nothing spawned by the last pattern carries into later
  // drawing.
  ResetStageWorld();
  ResetWipe();
  // With kCheck there is no sheet, and the page counts as written.
  return !sheet || sheet->Save((out / "wipe.png").string());
}

}  // namespace gallery
