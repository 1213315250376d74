// effectgallery: contact sheets of every effect kind with behaviour.
//   effectgallery <data folder> <out folder> [--kinds-per-page N]
//   effectgallery <data folder> --check
// Headless. Each kind is spawned on a fresh object world at a fixed point with seeded generators and
// stepped as the game steps its effects (view test, then RunEffects) over its whole life, or 600 frames
// for a kind without one. Eight tiles a kind (the first frame, the last and six between), children
// included, captioned with kind and age. Pages of about 20 kinds: page_NN.png with page_NN.txt beside it,
// listing the commands each tile queued. Every source rectangle is checked against its image; a rectangle
// outside it is reported as a refused sub-image and makes the run fail. --check steps, checks and draws
// (rasterises) every tile and wipe frame just the same, but reads nothing back and writes no pages.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "records/player.h"
#include "shell/game_hooks.h"
#include "stageworld/character_manager.h"
#include "stageworld/effects/effect_table.h"
#include "tools/effectgallery/contact_sheet.h"
#include "tools/effectgallery/row_canvas.h"
#include "tools/effectgallery/sheet_slots.h"

namespace {

namespace fs = std::filesystem;

constexpr float kSpawnX = 960, kSpawnY = 540;
constexpr int kLongestShown = 600;
constexpr int kTilesPerKind = gallery::kTilesPerRow;

// The values a kind is spawned with, and the fields a script or an earlier effect would have left.
struct Spawn {
  float speed = 1.5f;
  int angle = 0;
  int subKind = 0;
  float scaleY = 0.0f;
  float auxA = 0.0f, auxB = 0.0f;
  bool whiteTint = false;
};

Spawn SpawnFor(int kind) {
  Spawn s;
  switch (kind) {
    case 74: case 75: case 76: s.angle = 120; break;  // the angle is the life
    case 120: case 121: s.subKind = 60; break;       // the sub-kind value is the life
    case 85: s.subKind = 3; s.auxA = 10; s.auxB = 60; break;
    case 155: s.speed = 240; break;                  // the speed is the width
    case 79: s.speed = 0; break;                     // the speed is the picture
    case 98: s.auxA = 1; break;
    case 53: s.whiteTint = true; break;
    case 202: s.scaleY = 0.02f; break;
    default: break;
  }
  return s;
}

bool ShownWholeScreen(int kind) {
  return kind == 2 || kind == 3 || kind == 84 || kind == 111 || kind == 112 || kind == 125;
}

cEffectRecord& SpawnKind(int kind) {
  ResetStageWorld();
  ResetDrawQueueState();
  SeedRandom(static_cast<uint32_t>(kind));
  g_Player.PositionX = kind == 17 ? kSpawnX + 200 : kSpawnX;
  g_Player.PositionY = kind == 17 ? kSpawnY + 100 : kSpawnY;
  const Spawn s = SpawnFor(kind);
  CharacterManager& world = cCharacterManagerObj;
  world.CreateEffect(kSpawnX, kSpawnY, kind, s.speed, s.angle, s.subKind, 255, 0, 1.0f, s.scaleY, 0);
  cEffectRecord& record = world.MainEffects[0];
  record.AuxA = s.auxA;
  record.AuxB = s.auxB;
  if (s.whiteTint) record.Red = record.Green = record.Blue = 255;
  return record;
}

bool Alive(const cEffectRecord& record, int kind, int frame) {
  return record.Active && record.Kind == kind && record.Age == frame;
}

// One frame as the stage draws its effects.
void StepWorld() {
  g_DrawQueue.clear();
  cCharacterManagerObj.ActivateInView();
  RunEffects();
}

// Frames the kind lives from a fresh spawn, at most kLongestShown.
int LifeOf(int kind) {
  cEffectRecord& record = SpawnKind(kind);
  int frame = 0;
  while (frame < kLongestShown) {
    StepWorld();
    ++frame;
    if (!Alive(record, kind, frame)) break;
  }
  return frame;
}

std::string Describe(const stDrawCommand& c) {
  char line[320];
  const long slot = c.ImageSet ? static_cast<long>(c.ImageSet - g_ImageSets.data()) : -1;
  if (c.Type == kDrawWholeImage) {
    const WholeImageBody& b = c.Image;
    std::snprintf(line, sizeof line, "slot %ld src (%g, %g, %g, %g) dst (%g, %g, %g, %g) rot %d colour %08X priority %u",
                  slot, b.Source.x, b.Source.y, b.Source.w, b.Source.h, b.Destination.x, b.Destination.y,
                  b.Destination.w, b.Destination.h, b.Angle, c.Color, unsigned(c.Priority));
  } else {
    const SheetCellBody& b = c.Cell;
    std::snprintf(line, sizeof line, "slot %ld cell %d at (%g, %g) scale (%g, %g) rot %d colour %08X priority %u", slot,
                  b.Cell, b.X, b.Y, b.ScaleX, b.ScaleY, b.Angle, c.Color, unsigned(c.Priority));
  }
  return line;
}

// Source rectangles that leave their image would be refused by the kit; each is reported.
int CountRefused(int kind, int age) {
  int refused = 0;
  for (const stDrawCommand& c : g_DrawQueue) {
    if (c.Type != kDrawWholeImage || !c.ImageSet || c.ImageSet->Handles.empty()) continue;
    int w = 0, h = 0;
    if (DxGetImageSize(c.ImageSet->Handles[0], &w, &h) != 0) continue;
    const SpriteRect& s = c.Image.Source;
    if (s.x >= 0 && s.y >= 0 && s.x + s.w <= float(w) && s.y + s.h <= float(h)) continue;
    std::fprintf(stderr, "refused sub-image: kind %d age %d %s (image %dx%d)\n", kind, age, Describe(c).c_str(), w, h);
    ++refused;
  }
  return refused;
}

bool UsesStandIn() {
  for (const stDrawCommand& c : g_DrawQueue)
    if (c.ImageSet == &g_ImageSets[kUnfilledEffectSet]) return true;
  return false;
}

// The first stand-in sheet slot the queue draws from, or -1.
int StandInSheetSlot() {
  for (const stDrawCommand& c : g_DrawQueue)
    if (gallery::StandInSheetSlot(c.ImageSet) >= 0) return gallery::StandInSheetSlot(c.ImageSet);
  return -1;
}

// Tile `tile` of the kind at `age`, captioned, into row `row`, and the commands it queued into the listing.
void PutTile(int kind, int age, int tile, gallery::RowCanvas& canvas, gallery::ContactSheet& sheet, int row,
             std::ofstream& listing) {
  std::string caption = "kind " + std::to_string(kind) + "  age " + std::to_string(age);
  if (UsesStandIn()) caption += "  slot 50: gallery stand-in";
  const int sheetStandIn = StandInSheetSlot();
  if (sheetStandIn >= 0) caption += "  slot " + std::to_string(sheetStandIn) + ": stand-in sheet";
  listing << caption << " (" << g_DrawQueue.size() << " commands)\n";
  for (const stDrawCommand& c : g_DrawQueue) listing << "  " << Describe(c) << "\n";
  const std::vector<stDrawCommand> frame = g_DrawQueue;
  if (ShownWholeScreen(kind)) {
    gallery::ExecuteQueue();
    sheet.PutScaledScreen(row, tile, gallery::ReadScreen());
  } else {
    canvas.PutFrameWindow(tile, int(kSpawnX) - gallery::kTileWidth / 2, int(kSpawnY) - gallery::kTileHeight / 2);
  }
  canvas.PutCaption(tile, caption);
  g_DrawQueue = frame;
}

// Steps the kind again from the same spawn and draws its eight tiles: into row `row` of the sheet, or with
// no sheet only drawn.
int RenderKind(int kind, const gallery::FrameTarget& frames, gallery::ContactSheet* sheet, int row,
               std::ofstream& listing) {
  const int life = LifeOf(kind);
  int ages[kTilesPerKind];
  for (int i = 0; i < kTilesPerKind; ++i) ages[i] = 1 + (life - 1) * i / (kTilesPerKind - 1);
  SpawnKind(kind);
  gallery::RowCanvas canvas(&frames);
  int refused = 0, tile = 0;
  for (int age = 1; age <= life && tile < kTilesPerKind; ++age) {
    StepWorld();
    refused += CountRefused(kind, age);
    for (; tile < kTilesPerKind && ages[tile] == age; ++tile) {
      if (sheet) {
        PutTile(kind, age, tile, canvas, *sheet, row, listing);
      } else {
        gallery::DrawFrame();
      }
    }
  }
  if (sheet) canvas.CopyInto(*sheet, row);
  return refused;
}

// Slot 50 is filled by no loader of the game: the gallery puts its own picture there, with the three
// rectangles its kinds cut (37, 55 and 67) in colours of their own.
int MakeStandInImage() {
  kit::testing::RgbaImage image;
  image.width = 256;
  image.height = 128;
  image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  const struct { int x, y, w, h; uint32_t rgb; } kRects[] = {
      {100, 0, 70, 70, 0xF0E070}, {80, 47, 20, 20, 0x70F070}, {123, 72, 20, 23, 0x70A0F0}};
  for (const auto& r : kRects) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) {
        const bool edge = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
        const uint32_t c = edge ? 0x202020 : r.rgb;
        uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
      }
    }
  }
  return kit::testing::MakeImage(image);
}

bool LoadImages(const fs::path& data) {
  g_ImageSetCount = 138;
  InitImageSets();
  // Slot, file and blend kind as the game's loaders set them.
  const struct { int slot; const char* path; int blend; } kImages[] = {
      {kAddEffectSet, "img/addeffect.png", 2},
      {kStageAddEffectSet, "img/addeffect.png", 2},
      {kObjectSheetSet, "img/dot/object.png", 6},
      {kMainSet, "img/system/main_set.png", 1},
      {kStageSelectSet, "img/system/stageselect_system.png", 1},
      {kStageClearSet, "img/system/stageclear.png", 1},
      {kStageClearEffectSet, "img/system/stageclear_effect.png", 6},
      {kPortraitGearSet, "img/system/varnette_haguruma.png", 1},
  };
  bool ok = true;
  for (const auto& image : kImages) {
    LoadImageSet((data / image.path).u16string(), image.slot, 1, image.blend, g_TransparentColor);
    if (g_ImageSets[image.slot].Handles.empty() || g_ImageSets[image.slot].Handles[0] == -1) {
      std::fprintf(stderr, "effectgallery: cannot load %s\n", image.path);
      ok = false;
    }
  }
  const int standIn = MakeStandInImage();
  g_ImageSets[kUnfilledEffectSet].Handles = {standIn};
  g_ImageSets[kUnfilledEffectSet].BlendKind = 1;
  // The sheets the game cuts from img/dot.bin, and stand-ins where no loader of the game fills a sheet.
  const bool sheets = gallery::LoadSheetSlots(data) && gallery::FillUnloadedSheetSlots();
  return ok && sheets && standIn != -1;
}

std::vector<int> KindsWithBehaviour() {
  std::vector<int> kinds;
  for (int kind = 1; kind < kEffectKindRows; ++kind)
    if (EffectKindBehaviour(kind)) kinds.push_back(kind);
  return kinds;
}

bool StartKit() {
  kit::testing::EnableHeadless();
  DxSetScreenMode(1920, 1080, 32, 60);
  if (DxInit() != 0) return false;
  g_WindowWidth = 1920;
  g_WindowHeight = 1080;
  ApplyScreenScaling(-1);
  DxSetClearColor(0, 0, 0, 255);
  return true;
}

struct KindPages {
  int pages = 0, refused = 0;
  bool written = true;
};

// page_NN.png with page_NN.txt beside it for each `perPage` kinds, or with kCheck the same tiles drawn only.
KindPages RenderKindPages(const std::vector<int>& kinds, int perPage, const fs::path& out, gallery::Output output) {
  KindPages done;
  const gallery::FrameTarget frames;
  if (frames.Handle() == -1) {
    std::fprintf(stderr, "effectgallery: no render target to draw the frames into\n");
    done.written = false;
  }
  for (size_t first = 0; first < kinds.size(); first += static_cast<size_t>(perPage), ++done.pages) {
    const size_t count = std::min(kinds.size() - first, static_cast<size_t>(perPage));
    char name[32];
    std::snprintf(name, sizeof name, "page_%02d", done.pages + 1);
    std::optional<gallery::ContactSheet> sheet;
    std::ofstream listing;
    if (output == gallery::Output::kPages) {
      sheet.emplace(static_cast<int>(count));
      listing.open(out / (std::string(name) + ".txt"));
    }
    for (size_t i = 0; i < count; ++i)
      done.refused += RenderKind(kinds[first + i], frames, sheet ? &*sheet : nullptr, static_cast<int>(i), listing);
    if (sheet) done.written = sheet->Save((out / (std::string(name) + ".png")).string()) && done.written;
  }
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: effectgallery <data folder> <out folder> [--kinds-per-page N]\n"
                         "       effectgallery <data folder> --check\n");
    return 2;
  }
  const fs::path data = argv[1], out = argv[2];
  const gallery::Output output = std::strcmp(argv[2], "--check") ? gallery::Output::kPages : gallery::Output::kCheck;
  int perPage = 20;
  for (int i = 3; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--kinds-per-page")) perPage = std::max(1, std::atoi(argv[++i]));
  SetProgramStartValues(ProgramStart::kHarness);
  if (!StartKit()) {
    std::fprintf(stderr, "effectgallery: the kit did not start\n");
    return 1;
  }
  if (output == gallery::Output::kPages) fs::create_directories(out);
  const bool loaded = LoadImages(data);
  if (!CreateSpriteFont((data / "font.lfw").u16string().c_str(), 0)) std::fprintf(stderr, "effectgallery: no caption font\n");
  const std::vector<int> kinds = KindsWithBehaviour();
  const KindPages done = RenderKindPages(kinds, perPage, out, output);
  const bool written = gallery::RenderWipePage(data, out, output) && done.written;
  if (output == gallery::Output::kPages) {
    std::printf("effectgallery: %zu kinds on %d pages and a wipe page, %d refused sub-images\n", kinds.size(),
                done.pages, done.refused);
  } else {
    std::printf("effectgallery: %zu kinds and the wipe patterns drawn, %d refused sub-images\n", kinds.size(),
                done.refused);
  }
  g_DrawQueue.clear();
  DeleteAllFonts();
  ReleaseAllImageSets();
  DxShutdown();
  return loaded && written && done.refused == 0 ? 0 : 1;
}
