// The stage loader: main map to hit boxes and objects, teardown, and the select map's markers.
#include "stageworld/stage_loader.h"

#include <algorithm>
#include <cstdint>

#include "kit/dx_log.h"
#include "records/player.h"
#include "records/stage_select_state.h"
#include "stageworld/cMapBase.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/object_factory.h"
#include "stageworld/stage_background.h"
#include "stageworld/stage_info.h"
#include "stageworld/stage_play_state.h"

// Start values live in ResetStageBounds (InitGameState gives the program start the visible area).
int g_StageBoundX;
int g_StageBoundY;

namespace {

constexpr int kKindColorSwitch = 131;
constexpr int kKindColorBlock = 151;
constexpr int kKindColorSwitchShot = 174;
constexpr int kColorGroups = 3;
constexpr int kFirstChipWithoutBox = 500;

// Cell sizes times values a file can hold overflow int: the product is taken wide and clamped.
int ClampedProduct(int value, int factor) { return TruncateToInt(double(value) * factor); }
float CellCentre(int cell) { return static_cast<float>(double(cell) * 80.0 + 40.0); }

CreationValues ValuesOf(const CObjectChip& chip) {
  CreationValues v;
  v.state = chip.State;
  v.speed = chip.Speed;
  v.parameterA = chip.ParameterA;
  v.parameterB = chip.ParameterB;
  v.kindInt5 = chip.Element13;
  v.kindInt6 = chip.Element14;
  v.kindInt7 = chip.Element15;
  v.kindInt1 = chip.Element0;
  v.kindInt3 = chip.Element1;
  v.kindInt4 = chip.Element2;
  v.kindFloat1 = static_cast<float>(chip.Element4);
  v.kindFloat2 = static_cast<float>(chip.Element5);
  v.kindFloat3 = static_cast<float>(chip.Element6);
  v.kindFloat4 = static_cast<float>(chip.Element7);
  v.kindFloat5 = static_cast<float>(chip.Element8);
  return v;
}

// Chips are row by row; the walk stops at width x height, and a width or height of 0 or less has no layer.
void BuildChipLayer(const CMapModel& map) {
  if (map.Width <= 0 || map.Height <= 0) return;
  const int64_t cells = int64_t(map.Width) * map.Height;
  const int64_t count = std::min<int64_t>(cells, static_cast<int64_t>(map.Chips.size()));
  for (int64_t i = 0; i < count; ++i) {
    const int value = map.Chips[static_cast<size_t>(i)]->Value;
    if (value < kFirstChipWithoutBox) {
      AddMapHitBox(static_cast<int>(i % map.Width), static_cast<int>(i / map.Width), value);
    }
  }
}

void PlaceObjects(const CMapModel& map) {
  for (const auto& chip : map.Objects) {
    if (chip->ObjectId >= 1 && chip->ObjectId <= 299) {
      cCharacterManagerObj.CreateObject(chip->ObjectId, ValuesOf(*chip), CellCentre(chip->Column),
                                        CellCentre(chip->Row));
    } else if (chip->ObjectId == kMapIdPlayerStart) {
      int x = TruncateToInt(CellCentre(chip->Column));
      int y = TruncateToInt(CellCentre(chip->Row));
      g_Player.SetStartPosition(x, y);
    }
  }
}

bool IsColorSwitch(const cEnemyObjectBase& o) {
  return o.KindNumber == kKindColorSwitch || o.KindNumber == kKindColorSwitchShot;
}

// Only groups 0, 1 and 2 exist: a switch of any other group turns nothing on.
void TurnOnColorGroups() {
  bool on[kColorGroups] = {};
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    if (!IsColorSwitch(*o) || o->State != 1) continue;
    for (int g = 0; g < kColorGroups; ++g)
      if (o->ParameterA == static_cast<float>(g)) on[g] = true;
  }
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    if (!IsColorSwitch(*o) && o->KindNumber != kKindColorBlock) continue;
    for (int g = 0; g < kColorGroups; ++g)
      if (on[g] && o->ParameterA == static_cast<float>(g)) o->State = 1;
  }
}

}  // namespace

void AddMapHitBox(int column, int row, int value) {
  if (value <= 0) return;
  auto box = std::make_unique<cMapHitObjectBase>();
  box->Kind = box->Tile = value;
  if (value >= 2 && value <= 5) {
    box->Kind = 1;
    box->SubKind = value;
  }
  if (value == 22) box->Solid = box->Solid2 = 1;
  box->PlaceAtCell(column, row);
  // A cell beside the board would fall back to column or row 0 and block a board cell: it marks nothing.
  int c = 0, r = 0;
  if (BoardCellOfPoint(box->Centre.x, box->Centre.y, &c, &r)) SetGridCell(c, r, 1);
  cCharacterManagerObj.HitBoxes.push_back(std::move(box));
}

void LoadStage() {
  cCharacterManagerObj.SerialCounter = 0;
  CStageInfo info;
  const std::u16string path = StageFilePath(g_CurrentWorld, g_CurrentStage);
  if (info.Load(path)) {
    if (const CMapModel* map = info.FindMainMap()) {
      g_StageBoundX = ClampedProduct(map->Width, 60);
      g_StageBoundY = ClampedProduct(map->Height, 60);
      LoadStageBackground(map->BackgroundId);
      g_MapBase.SetChipSet(map->ChipSetId != 0 ? map->ChipSetId : map->BackgroundId);
      BuildChipLayer(*map);
      PlaceObjects(*map);
    } else {
      // Treated as a file that cannot be read: an empty board, bounds and images as they were.
      kit::LogAddUtf8(std::string(path.begin(), path.end()) + ": no main map");
    }
  }
  TurnOnColorGroups();
}

void TeardownStage() {
  CharacterManager& world = cCharacterManagerObj;
  world.HitBoxes.clear();
  world.StageObjects.clear();
  PlayerBombObject = nullptr;
  PlayerBombCompanion = nullptr;
  for (cEffectRecord& effect : world.MainEffects) effect.Kill();
  for (auto& column : g_OccupancyGrid) std::fill(std::begin(column), std::end(column), 0);
  world.DeactivateBullets();
  for (Coin& coin : world.CoinPool) {
    coin.FrameTimer = coin.AnimationCounter = coin.State = coin.Facing = 0;
    coin.Active = 0;
  }
}

void LoadSelectMapObjects(int mapNo) {
  cCharacterManagerObj.SelectObjects.clear();
  CStageInfo info;
  if (!info.Load(StageFilePath(0, mapNo))) return;
  const CMapModel* map = info.FindMainMap();
  if (!map) return;
  for (const auto& chip : map->Objects) {
    const double c = chip->Column, r = chip->Row;
    if (chip->ObjectId >= 1 && chip->ObjectId <= 299) {
      const int s = TruncateToInt(chip->Speed);
      double x = 68 * c, y = 130 * r + 30;
      if (s <= 10) x = 68 * c + 40, y = 130 * r - 160;
      else if (s <= 20) x = 68 * c + 227, y = 130 * r - 120;
      else if (s <= 30) x = 68 * c - 51, y = 130 * r - 120;
      else if (s <= 40) x = 68 * c + 227, y = 130 * r - 200;
      else if (s <= 50) x = 68 * c - 51, y = 130 * r - 200;
      cCharacterManagerObj.CreateObject(chip->ObjectId, ValuesOf(*chip), static_cast<float>(x),
                                        static_cast<float>(y));
    } else if (chip->ObjectId == kMapIdPlayerStart) {
      int x = TruncateToInt(60 * c + 20), y = TruncateToInt(60 * r + 20);
      g_Player.SetStartPosition(x, y);
    }
  }
}

void ResetStageBounds() { g_StageBoundX = g_StageBoundY = 0; }
