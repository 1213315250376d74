// The object factory: the id-to-kind table and CharacterManager::CreateObject, which builds the kind of a
// map id, copies the fifteen creation values, places it, and puts a movable piece into the tool column or
// marks a fixed one in the occupancy grid.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/scene_frame.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/object_factory.h"
#include "stageworld/objects/AngleBlock.h"
#include "stageworld/objects/AppearBlock.h"
#include "stageworld/objects/AppearBlockSwitch.h"
#include "stageworld/objects/ArrowGear.h"
#include "stageworld/objects/AttributeAdd.h"
#include "stageworld/objects/BeltConvear.h"
#include "stageworld/objects/Bomb.h"
#include "stageworld/objects/BoundFloor.h"
#include "stageworld/objects/BrakeBlock.h"
#include "stageworld/objects/BrakeBlock_Fire.h"
#include "stageworld/objects/BrakeBlock_Ice.h"
#include "stageworld/objects/ChuukanPoint.h"
#include "stageworld/objects/ColorBlock.h"
#include "stageworld/objects/ColorSwitch.h"
#include "stageworld/objects/ColorSwitch_Shot.h"
#include "stageworld/objects/EnemyBullet_Bomb.h"
#include "stageworld/objects/EnemyBullet_Sakuretudan.h"
#include "stageworld/objects/Hasigo.h"
#include "stageworld/objects/Hasigo_Kasoku.h"
#include "stageworld/objects/Hasigo_Move.h"
#include "stageworld/objects/HiddenBlock.h"
#include "stageworld/objects/HiddenBlockSwitch.h"
#include "stageworld/objects/IceBlock_melt.h"
#include "stageworld/objects/IcePall.h"
#include "stageworld/objects/ItemBlock.h"
#include "stageworld/objects/LineBlock.h"
#include "stageworld/objects/LineLift_Line_Start.h"
#include "stageworld/objects/MedalMaker.h"
#include "stageworld/objects/MoveIceBlock.h"
#include "stageworld/objects/NormalDoor.h"
#include "stageworld/objects/NormalKarakuriRobo.h"
#include "stageworld/objects/Onigiri.h"
#include "stageworld/objects/Ottilie.h"
#include "stageworld/objects/PlayerBullet_Bomb.h"
#include "stageworld/objects/RoboBase.h"
#include "stageworld/objects/ScreenOutChangeMap.h"
#include "stageworld/objects/ScrewTogebar.h"
#include "stageworld/objects/SecretMoonHintobj.h"
#include "stageworld/objects/ShortMessageObj.h"
#include "stageworld/objects/SlipBlock.h"
#include "stageworld/objects/StaffRollEvent.h"
#include "stageworld/objects/StaffRollObj.h"
#include "stageworld/objects/StageSelect_Stage.h"
#include "stageworld/objects/TalkTestObj.h"
#include "stageworld/objects/TimeChangeBlock.h"
#include "stageworld/objects/TogeBall.h"
#include "stageworld/objects/TogeGear.h"
#include "stageworld/objects/Toge_Death.h"
#include "stageworld/objects/Toge_Move.h"
#include "stageworld/objects/Toge_Normal.h"
#include "stageworld/objects/Togeball_Bar.h"
#include "stageworld/objects/TouchBrakeBlock.h"
#include "stageworld/objects/Tutorialobj.h"
#include "stageworld/objects/WarpPoint.h"
#include "stageworld/objects/WorldSelectDoor.h"

namespace {

// Settings a row changes from the constructor defaults.
enum RowFlag : uint32_t {
  // Bits up to kSurface set a field to 1, the kNo bits clear a constructor default, and the last
  // four set a value; ApplyRow writes a field only where its bit is present.
  kSolid = 1u << 0,
  kOneWay = 1u << 1,
  kIgnores = 1u << 2,  // ignores solid objects
  kInert = 1u << 3,
  kKillable = 1u << 4,
  kBox = 1u << 5,     // box collision
  kRotBox = 1u << 6,  // rotated-box collision
  kSurface = 1u << 7,
  kNoBounceSideways = 1u << 8,
  kNoBounceInView = 1u << 9,
  kNoLedgeSupport = 1u << 10,
  kNoKeepVy = 1u << 11,
  kNoFall = 1u << 12,  // terminal fall speed 0
  // Sets Heading to 100 in place of the constructor's value.
  kHeading100 = 1u << 13,
  kAlpha0 = 1u << 14,
  kBulletDamage5 = 1u << 15,
  // DropRewards reads DropCounts[0] as the number of type-0 coins.
  kCoinDrop = 1u << 16,  // one type-0 coin on defeat
};

using MakeFn = std::unique_ptr<cEnemyObjectBase> (*)();

// One instantiation per class gives a plain function that fits MakeFn, so the table can be a
// constant array.
template <typename Kind>
std::unique_ptr<cEnemyObjectBase> Make() {
  return std::make_unique<Kind>();
}

struct FactoryRow {
  // Fourteen slots with the rest zero-filled; the longest list has 13 ids, so every list ends at a
  // 0, and id 0 itself cannot be mapped.
  std::array<int16_t, 14> ids;  // ends at the first 0
  MakeFn make;
  // This is not always the id: id 19 makes kind 206 and id 164 makes kind 304, and rows can share
  // a kind, such as 64 for both Toge rows and 150 for the three Hasigo rows.
  int kindNumber;
  float radius, halfWidth, halfHeight;
  // hitPoints is the starting value and maxHitPoints is what DefeatAndRespawn restores: a
  // MedalMaker starts at 999 and respawns at 1.
  float hitPoints, maxHitPoints;
  uint32_t flags;
  // LandWithBounce's Restitution: with no wall contact, 0.8 turns a landing speed of 5 into -4,
  // and the result is zeroed when its size is 0.6 or less.
  float restitution;
};

// clang-format off
const FactoryRow kFactoryRows[] = {
  // ids, class, kind number, radius, half width, half height, hit points, maximum, flags, restitution
  {{1, 2, 3, 4}, Make<NormalKarakuriRobo>, 1, 40, 40, 40, 0.3f, 0.3f, kKillable | kNoBounceInView | kCoinDrop, 0},
  {{6, 16, 430}, Make<Onigiri>, 6, 40, 40, 40, 1, 1, kNoLedgeSupport | kInert | kIgnores, 0},
  {{7, 15}, Make<Ottilie>, 7, 40, 40, 40, 1, 1, kNoLedgeSupport | kInert | kIgnores, 0},
  {{8}, Make<RoboBase>, 8, 40, 40, 40, 0.3f, 0.3f, kCoinDrop, 0},
  {{9}, Make<AttributeAdd>, 9, 40, 40, 40, 0.3f, 0.3f, kCoinDrop, 0},
  {{10}, Make<MedalMaker>, 10, 26, 26, 28, 999, 1, 0, 0},
  {{19, 203}, Make<Tutorialobj>, 206, 40, 30, 30, 1, 1, kInert, 0},
  {{22, 78, 97, 98, 117, 118}, Make<SlipBlock>, 22, 30, 30, 30, 1, 1, kSurface | kIgnores, 0},
  {{23, 124}, Make<TouchBrakeBlock>, 23, 40, 40, 40, 1, 1, kIgnores, 0},
  {{24, 25, 26, 27, 76, 77}, Make<BeltConvear>, 24, 30, 30, 30, 100, 1, kIgnores, 0},
  {{36, 45}, Make<TogeBall>, 45, 15, 30, 30, 3, 1, kNoFall | kIgnores | kNoBounceSideways, 0},
  {{37}, Make<Toge_Move>, 37, 15, 30, 30, 1, 1, kNoBounceInView, 0.8f},
  {{41}, Make<WarpPoint>, 41, 40, 40, 40, 1, 1, kIgnores, 0},
  {{43, 60, 61, 62, 63, 80, 81, 82, 83, 100, 101, 102, 103}, Make<ArrowGear>, 43, 30, 30, 30, 1, 1, kSolid, 0},
  {{44}, Make<BoundFloor>, 44, 40, 40, 40, 1, 1, kIgnores, 0},
  {{46}, Make<Bomb>, 46, 40, 40, 40, 3, 1, 0, 0},
  {{49}, Make<LineBlock>, 49, 30, 60, 30, 1, 1, kSolid | kInert | kNoBounceSideways, 0},
  {{56, 57, 58, 59}, Make<LineLift_Line_Start>, 51, 30, 30, 30, 1, 1, kIgnores, 0},
  {{65, 66, 67, 68}, Make<Toge_Normal>, 64, 30, 30, 30, 1, 1, kSolid | kBox | kIgnores, 0},
  {{69, 70, 71, 72}, Make<Toge_Death>, 64, 30, 30, 30, 1, 1, kSolid, 0},
  {{73}, Make<AngleBlock>, 73, 30, 60, 30, 1, 1, kInert | kNoBounceSideways, 0},
  {{74}, Make<BrakeBlock>, 74, 21, 30, 30, 1, 1, kSolid | kIgnores, 0},
  {{75}, Make<BrakeBlock_Fire>, 75, 21, 30, 30, 1, 1, kSolid | kIgnores, 0},
  {{79}, Make<BrakeBlock_Ice>, 79, 21, 30, 30, 1, 1, kSolid | kSurface | kIgnores, 0},
  {{99}, Make<MoveIceBlock>, 99, 30, 60, 30, 1, 1, kSolid | kOneWay | kInert | kNoBounceSideways, 0},
  {{114}, Make<TimeChangeBlock>, 114, 30, 30, 30, 1, 1, kIgnores, 0},
  {{120, 121}, Make<ScrewTogebar>, 120, 30, 60, 30, 1, 1, kRotBox | kInert, 0},
  {{127}, Make<AppearBlockSwitch>, 127, 35, 24, 24, 999, 1, kHeading100, 0},
  {{128}, Make<HiddenBlockSwitch>, 128, 35, 24, 24, 999, 1, kIgnores, 0},
  {{129}, Make<AppearBlock>, 129, 30, 30, 30, 1, 1, kIgnores | kHeading100, 0},
  {{130}, Make<HiddenBlock>, 130, 30, 30, 30, 1, 1, kSolid | kIgnores, 0},
  {{131, 132, 133, 134, 135, 136}, Make<ColorSwitch>, 131, 30, 30, 30, 1, 1, kIgnores, 0},
  {{142}, Make<TogeGear>, 142, 30, 40, 40, 1, 1, kInert, 0},
  {{143}, Make<IceBlock_melt>, 143, 30, 30, 30, 1, 1, kSolid | kSurface | kIgnores, 0},
  {{144}, Make<Togeball_Bar>, 144, 15, 30, 30, 1, 1, 0, 0.8f},
  {{150}, Make<Hasigo>, 150, 30, 30, 30, 1, 1, kNoFall | kInert, 0},
  {{151, 152, 153, 154, 155, 156}, Make<ColorBlock>, 151, 30, 30, 30, 1, 1, kIgnores, 0},
  {{157}, Make<Hasigo_Move>, 150, 30, 30, 30, 1, 1, kNoFall | kInert, 0},
  {{158}, Make<Hasigo_Kasoku>, 150, 30, 30, 30, 1, 1, kNoFall | kInert, 0},
  {{164}, Make<ItemBlock>, 304, 40, 30, 30, 1, 1, kSolid | kIgnores, 0},
  {{174, 175, 176, 177, 178, 179}, Make<ColorSwitch_Shot>, 174, 35, 30, 30, 99999, 1, kIgnores, 0},
  {{200}, Make<NormalDoor>, 300, 40, 30, 40, 1, 1, kIgnores | kInert, 0},
  {{201}, Make<ScreenOutChangeMap>, 301, 40, 30, 40, 1, 1, 0, 0},
  {{202}, Make<WorldSelectDoor>, 302, 40, 30, 40, 1, 1, kIgnores | kInert, 0},
  {{208}, Make<ShortMessageObj>, 208, 40, 20, 20, 1, 1, kInert, 0},
  {{209}, Make<ChuukanPoint>, 72, 80, 80, 80, 10, 1, kInert | kNoBounceSideways, 0},
  {{215}, Make<SecretMoonHintobj>, 215, 40, 30, 30, 1, 1, kInert, 0},
  // Stage markers start transparent: a newly unlocked one fades in on its first visit.
  {{240, 243}, Make<StageSelect_Stage>, 240, 40, 40, 40, 0.3f, 0.3f, kCoinDrop | kAlpha0, 0},
  {{247}, Make<StaffRollObj>, 300, 111, 305, 128, 50, 50, kKillable | kBox | kIgnores | kInert, 0},
  {{248}, Make<StaffRollEvent>, 248, 40, 20, 20, 1, 1, kAlpha0, 0},
  {{270}, Make<TalkTestObj>, 227, 40, 20, 40, 1, 1, kIgnores | kInert, 0},
  {{408}, Make<EnemyBullet_Bomb>, 408, 22, 18, 26, 3, 1, kNoKeepVy, 0.2f},
  {{409}, Make<PlayerBullet_Bomb>, 409, 22, 18, 26, 3, 1, kNoKeepVy, 0.2f},
  {{410}, Make<EnemyBullet_Sakuretudan>, 410, 22, 18, 26, 3, 1, kNoKeepVy, 0},
  {{511}, Make<IcePall>, 511, 30, 25, 62, 10, 10, kKillable | kBox | kSurface | kIgnores | kBulletDamage5, 0},
};
// clang-format on

constexpr int kHighestMappedId = 600;

// Row index of every id 0..600, -1 where the id makes nothing.
const std::array<int8_t, kHighestMappedId + 1>& RowOfId() {
  // A static local, so the table is built once, on the first lookup; a repeated id would keep the
  // last row that lists it.
  static const auto table = [] {
    // The 55 rows fit in int8_t; a row index above 127 would not.
    std::array<int8_t, kHighestMappedId + 1> rows;
    rows.fill(-1);
    for (size_t r = 0; r < std::size(kFactoryRows); ++r) {
      for (int16_t id : kFactoryRows[r].ids) {
        if (id == 0) break;
        // Every id in the table lies in 1..511, inside the 601 entries.
        rows[id] = static_cast<int8_t>(r);
      }
    }
    return rows;
  }();
  return table;
}

const FactoryRow* FindFactoryRow(int id) {
  // Ids outside 0..600 make nothing: id 700 returns null here, and an unlisted id such as 5
  // returns null below.
  if (id < 0 || id > kHighestMappedId) return nullptr;
  const int row = RowOfId()[id];
  return row < 0 ? nullptr : &kFactoryRows[row];
}

// Runs after the kind's constructor, so the seven numeric fields always take the row's values,
// while flagged fields keep the constructor's value unless their bit is set.
void ApplyRow(cEnemyObjectBase& object, const FactoryRow& row) {
  object.KindNumber = row.kindNumber;
  object.Radius = row.radius;
  object.HalfWidth = row.halfWidth;
  object.HalfHeight = row.halfHeight;
  object.HitPoints = row.hitPoints;
  object.MaxHitPoints = row.maxHitPoints;
  object.Restitution = row.restitution;
  const uint32_t f = row.flags;
  if (f & kSolid) object.Solid = 1;
  if (f & kOneWay) object.OneWay = 1;
  if (f & kIgnores) object.IgnoresSolidObjects = 1;
  if (f & kInert) object.Inert = 1;
  if (f & kKillable) object.Killable = 1;
  if (f & kBox) object.BoxCollision = 1;
  if (f & kRotBox) object.RotatedBoxCollision = 1;
  if (f & kSurface) object.SurfaceProperty = 1;
  if (f & kNoBounceSideways) object.BounceSideways = 0;
  if (f & kNoBounceInView) object.BounceInView = 0;
  if (f & kNoLedgeSupport) object.LedgeSupport = 0;
  if (f & kNoKeepVy) object.KeepVerticalSpeed = 0;
  if (f & kNoFall) object.TerminalFallSpeed = 0.0f;
  if (f & kHeading100) object.Heading = 100;
  if (f & kAlpha0) object.Alpha = 0;
  if (f & kBulletDamage5) object.BulletDamage = 5;
  if (f & kCoinDrop) object.DropCounts[0] = 1;
}

void CopyCreationValues(cEnemyObjectBase& object, const CreationValues& v) {
  // State and HomeState, and Speed and BaseSpeed, get the same values so that DefeatAndRespawn can
  // return to them; the state is truncated, so 2.9 gives 2.
  object.State = object.HomeState = TruncateToInt(v.state);
  object.Speed = object.BaseSpeed = v.speed;
  object.ParameterA = v.parameterA;
  object.ParameterB = v.parameterB;
  const int kindInts[7] = {v.kindInt1, v.kindInt1, v.kindInt3, v.kindInt4, v.kindInt5, v.kindInt6, v.kindInt7};
  std::copy(std::begin(kindInts), std::end(kindInts), object.KindInts);
  const float kindFloats[5] = {v.kindFloat1, v.kindFloat2, v.kindFloat3, v.kindFloat4, v.kindFloat5};
  std::copy(std::begin(kindFloats), std::end(kindFloats), object.KindFloats);
  // The drops that DropRewards makes pass kindFloat5 = 1, so they start active.
  if (v.kindFloat5 >= 1.0f) object.Active = 1;
  // kindFloat2 is also the keepOnBoard argument of PutInToolColumn: 1 makes a respawner that stays
  // on the board, while 0.5 keeps the piece on the board without making it a respawner.
  if (v.kindFloat2 >= 1.0f) object.Respawner = 1;
}

// A movable piece takes the first free tool slot, unless creation value 12 keeps it on the board or the
// column is full; a piece kept on the board is not marked in the grid.
void PutInToolColumn(cEnemyObjectBase& object, float keepOnBoard) {
  // Any nonzero value returns before a slot is taken, leaving the piece where CreateObject placed
  // it.
  if (keepOnBoard != 0.0f) return;
  // Slots are tried from 0 upward; a full column also returns, leaving the piece on the board.
  for (int slot = 0; slot < kToolSlotCount; ++slot) {
    if (g_ToolSlots[slot] != 0) continue;
    object.SetPosition(kToolSlotPlaces[slot][0], kToolSlotPlaces[slot][1]);
    // g_ToolSlots marks the slot as taken, and ToolSlot records which slot the piece holds.
    g_ToolSlots[slot] = 1;
    object.ToolSlot = slot;
    return;
  }
}

// A fixed object marks its board cell. One beside the board would take cell (0, r) or (c, 0) through
// PixelToCell's fallback and refuse drops there, so it marks nothing and names no cell.
void MarkFixedCell(cEnemyObjectBase& object) {
  // (-1, -1) is the value that collision's HasCell reads as no cell, so an object off the board
  // gets none of the seam checks.
  int column = -1, row = -1;
  // A grid value of 1 is one of the two values that collision's TakenNear counts as taken.
  if (BoardCellOfPoint(object.DrawPosition.x, object.DrawPosition.y, &column, &row)) SetGridCell(column, row, 1);
  object.SolidCell = object.BoardCell = {column, row};
}

}  // namespace

void CharacterManager::CreateObject(int id, const CreationValues& values, float x, float y) {
  // Reset on every call, so a stage position is always the map coordinate plus 100 on each axis.
  g_MapOrigin[0] = 100.0f;
  g_MapOrigin[1] = 100.0f;
  // Coins are spawned directly as type 1 with zero velocity and take no serial.
  if (id == kMapIdCoin) {
    SpawnCoin(x + g_MapOrigin[0], y + g_MapOrigin[1], 1, 0.0f, 0.0f);
    return;
  }
  const FactoryRow* row = FindFactoryRow(id);
  // An unmapped id returns before a serial is used.
  if (!row) return;
  std::unique_ptr<cEnemyObjectBase> object = row->make();
  ApplyRow(*object, *row);
  // Each built object gets its own serial; CollideWithOne skips any object whose serial equals its
  // own.
  object->Serial = SerialCounter++;
  CopyCreationValues(*object, values);
  // Placed before OnPlaced, so the kind's OnPlaced sees the final fields and position.
  object->SetPosition(x + g_MapOrigin[0], y + g_MapOrigin[1]);
  // OnPlaced runs before FragileState is set, so any value it writes there is replaced.
  object->OnPlaced();
  // ParameterB is truncated, so 1.7 gives 1; DrawEditSymbols compares the result with
  // fragile_state::kFragile.
  object->FragileState = TruncateToInt(object->ParameterB);
  // The same test that DrawEditSymbols uses for the movable symbol.
  const bool movable = object->ParameterA == 2.0f || object->ParameterA == 3.0f;
  // kMapIdAttributeAdd takes the tool-column path whatever its ParameterA.
  if (movable || id == kMapIdAttributeAdd) {
    PutInToolColumn(*object, values.kindFloat2);
  } else {
    MarkFixedCell(*object);
  }
  // Only StageObjects is walked by the collision pass and DefeatBig; the title and stage select
  // scenes keep their objects in SelectObjects.
  if (g_Scene == kSceneTitle || g_Scene == kSceneStageSelect) {
    SelectObjects.push_back(std::move(object));
  } else if (g_Scene == kScenePuzzleStage) {
    StageObjects.push_back(std::move(object));
  }
  // In any other scene the object is destroyed here; its serial stays used.
}
