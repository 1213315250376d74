// The object factory: the id-to-kind table's telling rows and its properties over every id, the creation
// values, the tool column and the grid, coins from the map, and the list each scene's objects go to.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>

#include "board_print.h"
#include "stage_world_fixture.h"
#include "stageworld/object_factory.h"
#include "stageworld/objects/AppearBlockSwitch.h"
#include "stageworld/objects/ArrowGear.h"
#include "stageworld/objects/AttributeAdd.h"
#include "stageworld/objects/BoundFloor.h"
#include "stageworld/objects/EnemyBullet_Bomb.h"
#include "stageworld/objects/IcePall.h"
#include "stageworld/objects/MoveIceBlock.h"
#include "stageworld/objects/NormalKarakuriRobo.h"
#include "stageworld/objects/Onigiri.h"
#include "stageworld/objects/Ottilie.h"
#include "stageworld/objects/ScrewTogebar.h"
#include "stageworld/objects/StageSelect_Stage.h"
#include "stageworld/objects/TogeBall.h"
#include "stageworld/objects/Toge_Normal.h"
#include "stageworld/objects/Togeball_Bar.h"
#include "stageworld/objects/Tutorialobj.h"

namespace {

using FactoryTest = StageWorldTest;

CharacterManager& World() { return cCharacterManagerObj; }

// Reports the object a CreateObject call added to StageObjects, detected by the list growing. It
// returns nullptr when nothing was added there: an id that makes nothing, a coin, or an object
// sent to another list.
cEnemyObjectBase* Create(int id, const CreationValues& values = {}, float x = 40, float y = 40) {
  const size_t before = World().StageObjects.size();
  World().CreateObject(id, values, x, y);
  return World().StageObjects.size() > before ? World().StageObjects.back().get() : nullptr;
}

// In the tests below, ParameterA 2 or 3 makes a piece movable, while 2.5 does not.
CreationValues Movable(float parameterA = 2) {
  CreationValues values;
  values.parameterA = parameterA;
  return values;
}

// What the factory's row sets on an object: kind number, sizes, hit points, restitution, and the settings
// that differ from the constructor defaults as words in a fixed order:
// solid oneway ignores inert killable box rotbox surface sideways-off inview-off ledge-off keepvy-off nofall
// heading100 alpha0 damage5 coin (a value that is neither the default nor the row's one prints as name=value).
struct RowSettings {
  int kind;
  float radius, halfWidth, halfHeight, hitPoints, maxHitPoints, restitution;
  std::string words;
  // The defaulted comparison lets EXPECT_EQ compare whole rows, and PrintTo below makes a failing
  // row readable.
  bool operator==(const RowSettings&) const = default;
};
void PrintTo(const RowSettings& r, std::ostream* os) {
  *os << "kind " << r.kind << ", radius " << r.radius << ", half " << r.halfWidth << " x " << r.halfHeight
      << ", hit points " << r.hitPoints << "/" << r.maxHitPoints << ", restitution " << r.restitution << ", \""
      << r.words << "\"";
}

RowSettings SettingsOf(const cEnemyObjectBase& o) {
  // Each word holds the field's value, its constructor default (unset) and the value the table
  // usually gives it (set). For example, "nofall" shows when TerminalFallSpeed is not 12, and a
  // value of 6 would print as nofall=6.
  struct Word { const char* name; float value, unset, set; };
  const Word kWords[] = {
      {"solid", float(o.Solid), 0, 1},
      {"oneway", float(o.OneWay), 0, 1},
      {"ignores", float(o.IgnoresSolidObjects), 0, 1},
      {"inert", float(o.Inert), 0, 1},
      {"killable", float(o.Killable), 0, 1},
      {"box", float(o.BoxCollision), 0, 1},
      {"rotbox", float(o.RotatedBoxCollision), 0, 1},
      {"surface", float(o.SurfaceProperty), 0, 1},
      {"sideways-off", float(o.BounceSideways), 1, 0},
      {"inview-off", float(o.BounceInView), 1, 0},
      {"ledge-off", float(o.LedgeSupport), 1, 0},
      {"keepvy-off", float(o.KeepVerticalSpeed), 1, 0},
      {"nofall", o.TerminalFallSpeed, 12, 0},
      {"heading100", float(o.Heading), 0, 100},
      {"alpha0", float(o.Alpha), 255, 0},
      {"damage5", float(o.BulletDamage), 0, 5},
      {"coin", float(o.DropCounts[0]), 0, 1},
  };
  std::ostringstream words;
  for (const Word& w : kWords) {
    if (w.value == w.unset) continue;
    // A space goes in only when a word has already been written, so the string has no leading or
    // trailing space.
    if (words.tellp() > 0) words << ' ';
    words << w.name;
    if (w.value != w.set) words << '=' << w.value;
  }
  return {o.KindNumber, o.Radius, o.HalfWidth, o.HalfHeight, o.HitPoints, o.MaxHitPoints, o.Restitution, words.str()};
}

// Rows that tell: several ids to one class, ids whose kind number differs from every id, two classes under
// one kind number, and between them every setting word at least once.
struct TellingRow {
  std::vector<int> ids;
  std::type_index type;
  RowSettings settings;
};

#define KIND(T) std::type_index(typeid(T))
// Rows where the kind differs from the ids: ids 19 and 203 give kind 206, ids 65 to 68 give kind
// 64, and id 36 gives kind 45.
const TellingRow kTellingRows[] = {
    {{1, 2, 3, 4}, KIND(NormalKarakuriRobo), {1, 40, 40, 40, 0.3f, 0.3f, 0, "killable inview-off coin"}},
    {{6, 16, 430}, KIND(Onigiri), {6, 40, 40, 40, 1, 1, 0, "ignores inert ledge-off"}},
    {{19, 203}, KIND(Tutorialobj), {206, 40, 30, 30, 1, 1, 0, "inert"}},
    {{36, 45}, KIND(TogeBall), {45, 15, 30, 30, 3, 1, 0, "ignores sideways-off nofall"}},
    {{43, 60, 61, 62, 63, 80, 81, 82, 83, 100, 101, 102, 103}, KIND(ArrowGear), {43, 30, 30, 30, 1, 1, 0, "solid"}},
    {{65, 66, 67, 68}, KIND(Toge_Normal), {64, 30, 30, 30, 1, 1, 0, "solid ignores box"}},
    {{99}, KIND(MoveIceBlock), {99, 30, 60, 30, 1, 1, 0, "solid oneway inert sideways-off"}},
    {{120, 121}, KIND(ScrewTogebar), {120, 30, 60, 30, 1, 1, 0, "inert rotbox"}},
    {{127}, KIND(AppearBlockSwitch), {127, 35, 24, 24, 999, 1, 0, "heading100"}},
    {{240, 243}, KIND(StageSelect_Stage), {240, 40, 40, 40, 0.3f, 0.3f, 0, "alpha0 coin"}},
    {{408}, KIND(EnemyBullet_Bomb), {408, 22, 18, 26, 3, 1, 0.2f, "keepvy-off"}},
    {{511}, KIND(IcePall), {511, 30, 25, 62, 10, 10, 0, "ignores killable box surface damage5"}},
};
#undef KIND

}  // namespace

TEST_F(FactoryTest, TellingRowsOfTheIdTable) {
  std::set<std::string> wordsSeen;
  for (const TellingRow& row : kTellingRows) {
    for (int id : row.ids) {
      SCOPED_TRACE(testing::Message() << "id " << id);
      ResetStageWorld();
      const cEnemyObjectBase* object = Create(id);
      ASSERT_NE(object, nullptr);
      EXPECT_TRUE(std::type_index(typeid(*object)) == row.type) << typeid(*object).name();
      EXPECT_EQ(SettingsOf(*object), row.settings);
    }
    // The words are collected so the final count can show that all 17 entries of SettingsOf's list
    // appear in some row.
    std::istringstream words(row.settings.words);
    for (std::string word; words >> word;) wordsSeen.insert(word);
  }
  EXPECT_EQ(wordsSeen.size(), 17u);  // the rows above keep every setting of the table in view
}

TEST_F(FactoryTest, EveryIdMakesOneObjectOrNothingAndAClassHasOneRow) {
  std::map<std::type_index, RowSettings> settingsOfClass;
  for (int id = -5; id <= 600; ++id) {
    SCOPED_TRACE(testing::Message() << "id " << id);
    ResetStageWorld();
    const cEnemyObjectBase* object = Create(id);
    if (!object) {
      EXPECT_TRUE(World().StageObjects.empty());
      EXPECT_EQ(World().SerialCounter, 0);
      // Only kMapIdCoin may leave a live coin behind when no object is made.
      EXPECT_EQ(World().CoinPool[0].Active, id == kMapIdCoin);
      continue;
    }
    EXPECT_EQ(World().StageObjects.size(), 1u);
    EXPECT_EQ(object->Serial, 0);
    EXPECT_EQ(World().SerialCounter, 1);
    EXPECT_EQ(object->Solid2, 0);
    EXPECT_EQ(object->Facing, 0);
    // The first object of each class records its settings, and every later id of that class must
    // match them exactly.
    const auto [known, added] = settingsOfClass.try_emplace(std::type_index(typeid(*object)), SettingsOf(*object));
    if (!added) {
      EXPECT_EQ(SettingsOf(*object), known->second) << typeid(*object).name();
    }
  }
  for (int id : {int(kMapIdNothing), int(kMapIdEmptyDrop13), int(kMapIdPlayerStart), int(kMapIdEmptyDrop421),
                 int(kMapIdEmptyDrop431), int(kMapIdEmptyDrop509), 601, 1000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Create(id), nullptr);
  }
  // These three calls run without a reset, so the growth check in Create is what picks out each
  // new object.
  EXPECT_NE(dynamic_cast<const Ottilie*>(Create(kMapIdOttilieDrop)), nullptr);
  EXPECT_NE(dynamic_cast<const Onigiri*>(Create(kMapIdOnigiriDrop)), nullptr);
  EXPECT_NE(dynamic_cast<const AttributeAdd*>(Create(kMapIdAttributeAdd)), nullptr);
}

TEST_F(FactoryTest, KindMembersStartAtTheirConstructionValues) {
  const auto& robot = dynamic_cast<const NormalKarakuriRobo&>(*Create(1));
  EXPECT_EQ(robot.RobotAlpha, 255);
  EXPECT_EQ(robot.TrailX[99], 0.0f);
  EXPECT_EQ(robot.JumpCountdown, 0);
  EXPECT_EQ(dynamic_cast<const BoundFloor&>(*Create(44)).SpringHeight, 80.0f);
  const auto& bar = dynamic_cast<const Togeball_Bar&>(*Create(144));
  EXPECT_EQ(std::size(bar.BallX), 40u);
  EXPECT_EQ(bar.BallY[39], 0.0f);
}

TEST_F(FactoryTest, CreationValuesLandInTheirFields) {
  CreationValues v;
  v.state = 6.9f;
  v.speed = 2.5f;
  v.parameterA = 0.5f;
  v.parameterB = 1.7f;
  v.kindInt5 = 5;
  v.kindInt6 = 6;
  v.kindInt7 = 7;
  v.kindInt1 = 8;
  v.kindInt3 = 9;
  v.kindInt4 = 10;
  v.kindFloat1 = 11.5f;
  v.kindFloat2 = 0.5f;
  v.kindFloat3 = 13.5f;
  v.kindFloat4 = 14.5f;
  v.kindFloat5 = 0.5f;
  const cEnemyObjectBase& o = *Create(41, v, 200, 120);
  EXPECT_EQ(o.State, 6);
  EXPECT_EQ(o.HomeState, 6);
  EXPECT_EQ(o.Speed, 2.5f);
  EXPECT_EQ(o.BaseSpeed, 2.5f);
  EXPECT_EQ(o.ParameterA, 0.5f);
  EXPECT_EQ(o.ParameterB, 1.7f);
  EXPECT_EQ(o.FragileState, fragile_state::kFragile);
  // kindInt1 fills both of the first two slots; the other ints follow as kindInt3, kindInt4,
  // kindInt5, kindInt6 and kindInt7.
  const int kindInts[7] = {8, 8, 9, 10, 5, 6, 7};
  const float kindFloats[5] = {11.5f, 0.5f, 13.5f, 14.5f, 0.5f};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(o.KindInts[i], kindInts[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o.KindFloats[i], kindFloats[i]) << i;
  // kindFloat2 and kindFloat5 are 0.5 here, too small to make a respawner or an active object.
  EXPECT_EQ(o.Active, 0);
  EXPECT_EQ(o.Respawner, 0);
  // Map coordinates are shifted by the origin (100, 100): x 200 becomes 300 and y 120 becomes 220.
  // With half width 40, the box left edge is 260.
  EXPECT_EQ(o.Position.x, 300);
  EXPECT_EQ(o.DrawPosition.y, 220);
  EXPECT_EQ(o.SpawnPoint.x, 300);
  EXPECT_EQ(o.Box.left, 260);
  EXPECT_EQ(g_MapOrigin[0], 100);
  EXPECT_EQ(g_MapOrigin[1], 100);
}

TEST_F(FactoryTest, DataConversionsAreDefinedForEveryFloat) {
  struct Case { const char* name; float value; int expected; };
  // The conversion truncates towards zero and saturates: -2.7 gives -2, NaN gives 0, 1e10 gives
  // INT_MAX and minus infinity gives INT_MIN. State, HomeState and FragileState (from parameterB)
  // all follow the same rule.
  const Case kCases[] = {{"negative fraction", -2.7f, -2}, {"NaN", NAN, 0}, {"huge", 1e10f, INT_MAX},
                         {"minus infinity", -INFINITY, INT_MIN}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CreationValues v;
    v.state = c.value;
    v.parameterB = c.value;
    const cEnemyObjectBase& o = *Create(23, v);
    EXPECT_EQ(o.State, c.expected);
    EXPECT_EQ(o.HomeState, c.expected);
    EXPECT_EQ(o.FragileState, c.expected);
  }
}

TEST_F(FactoryTest, Values12And15MakeRespawnersAndActiveObjects) {
  struct Case { float value12, value15; uint8_t respawner, active; };
  // kindFloat2 sets Respawner and kindFloat5 sets Active. Values 1, 7 and 3 turn their flag on,
  // while 0.99, 0, -1 and NaN leave it off.
  const Case kCases[] = {{0.99f, 0.99f, 0, 0}, {1, 1, 1, 1}, {7, 0, 1, 0}, {-1, 3, 0, 1}, {NAN, NAN, 0, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.value12 << " " << c.value15);
    CreationValues v;
    v.kindFloat2 = c.value12;
    v.kindFloat5 = c.value15;
    const cEnemyObjectBase& o = *Create(46, v);
    EXPECT_EQ(o.Respawner, c.respawner);
    EXPECT_EQ(o.Active, c.active);
  }
}

TEST_F(FactoryTest, MovablePiecesFillTheToolColumnAndTheNinthStaysOnTheBoard) {
  std::vector<cEnemyObjectBase*> pieces;
  // Nine movable pieces are placed along row 0 at x 40 + 80 i, alternating ParameterA 3 and 2.
  for (int i = 0; i < 9; ++i) pieces.push_back(Create(60, Movable(i % 2 ? 2 : 3), 40 + 80 * i, 40));
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(pieces[slot]->ToolSlot, slot);
    EXPECT_EQ(pieces[slot]->Position.x, kToolSlotPlaces[slot][0]);
    EXPECT_EQ(pieces[slot]->DrawPosition.y, kToolSlotPlaces[slot][1]);
    EXPECT_EQ(g_ToolSlots[slot], 1);
  }
  // The column has eight slots, so the ninth piece keeps its map place: 700 + 80 shifted by the
  // origin gives x 780, and y 40 + 100 gives 140.
  EXPECT_EQ(pieces[8]->ToolSlot, -1);
  EXPECT_EQ(pieces[8]->Position.x, 780);  // where the map put it
  EXPECT_EQ(pieces[8]->Position.y, 140);
  EXPECT_EQ(WholeGrid(), FilledBoard('.'));  // no movable piece is marked
}

TEST_F(FactoryTest, Value12KeepsAMovablePieceAndTheAttributePieceOnTheBoard) {
  struct Case { const char* name; int id; float parameterA; float value12; int toolSlot; };
  const Case kCases[] = {
      {"movable gear", 80, 2, 0, 0},
      {"movable gear kept on the board", 80, 3, 0.5f, -1},
      {"attribute piece goes to the column whatever its attribute", 9, 0, 0, 0},
      {"attribute piece kept on the board", 9, 0, 1, -1},
      {"attribute 2.5 is not movable", 80, 2.5f, 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    CreationValues v = Movable(c.parameterA);
    v.kindFloat2 = c.value12;
    const cEnemyObjectBase& o = *Create(c.id, v, 200, 120);
    EXPECT_EQ(o.ToolSlot, c.toolSlot);
    EXPECT_EQ(g_ToolSlots[0], c.toolSlot == 0 ? 1 : 0);
    // Only the non-movable 2.5 case is a fixed object, so it is the only one that marks its cell
    // (2, 1) in the grid.
    const bool fixed = c.parameterA == 2.5f;
    EXPECT_EQ(WholeGrid(), fixed ? WithCell(FilledBoard('.'), 2, 1, '#') : FilledBoard('.'));
    if (c.toolSlot < 0) {
      EXPECT_EQ(o.Position.x, 300);
    }
  }
}

TEST_F(FactoryTest, AFixedObjectMarksItsBoardCellOnlyOnTheBoard) {
  struct Case { const char* name; float x, y; int column, row; };
  // The cell is the map position divided by 80: (200, 120) gives (2, 1) and (920, 680) gives (11,
  // 8). Column 12 (x 1000), a negative x, and row 25 (y 2000) give -1 with no cell marked, while
  // row 9 (y 760) is still marked.
  const Case kCases[] = {
      {"cell (2, 1)", 200, 120, 2, 1},        {"last cell of the board", 920, 680, 11, 8},
      {"beside the board", 1000, 120, -1, -1}, {"left of the board", -60, 120, -1, -1},
      {"under the board, in the grid's reach", 200, 760, 2, 9}, {"far below", 200, 2000, -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    const cEnemyObjectBase& o = *Create(43, {}, c.x, c.y);
    EXPECT_EQ(o.BoardCell.column, c.column);
    EXPECT_EQ(o.BoardCell.row, c.row);
    EXPECT_EQ(o.SolidCell.column, c.column);
    EXPECT_EQ(o.SolidCell.row, c.row);
    const Board empty = FilledBoard('.');
    EXPECT_EQ(WholeGrid(), c.column >= 0 ? WithCell(empty, c.column, c.row, '#') : empty);  // no fallback cell
  }
}

TEST_F(FactoryTest, Id17PlacesACoinAtTheCellPlusTheOrigin) {
  // The map cell position (280, 360) plus the origin 100 gives the coin (380, 460), with State 1,
  // at rest, and with no object or serial used.
  World().CreateObject(kMapIdCoin, {}, 280, 360);
  const Coin& coin = World().CoinPool[0];
  EXPECT_EQ(coin.Active, 1);
  EXPECT_EQ(coin.State, 1);
  EXPECT_EQ(coin.Position.x, 380);
  EXPECT_EQ(coin.Position.y, 460);
  EXPECT_EQ(coin.Speed, 0);
  EXPECT_EQ(coin.VerticalSpeed, 0);
  EXPECT_TRUE(World().StageObjects.empty());
  EXPECT_EQ(World().SerialCounter, 0);
}

TEST_F(FactoryTest, TheSceneChoosesTheListAndEveryBuiltObjectTakesASerial) {
  struct Step { int scene; size_t stage, select; };
  // There is no reset between steps, so counts build up. Title and stage select add to
  // SelectObjects, and the puzzle stage adds to StageObjects. The update check scene and scene 6
  // add to neither list, yet still take serials 3 and 4, which is why the second stage object gets
  // serial 5.
  const Step kSteps[] = {{kSceneTitle, 0, 1}, {kSceneStageSelect, 0, 2}, {kScenePuzzleStage, 1, 2},
                         {kSceneUpdateCheck, 1, 2}, {6, 1, 2}, {kScenePuzzleStage, 2, 2}};
  int serial = 0;
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.scene);
    g_Scene = s.scene;
    World().CreateObject(7, {}, 40, 40);
    EXPECT_EQ(World().StageObjects.size(), s.stage);
    EXPECT_EQ(World().SelectObjects.size(), s.select);
    EXPECT_EQ(World().SerialCounter, ++serial);
  }
  EXPECT_EQ(World().SelectObjects[0]->Serial, 0);
  EXPECT_EQ(World().SelectObjects[1]->Serial, 1);
  EXPECT_EQ(World().StageObjects[0]->Serial, 2);
  EXPECT_EQ(World().StageObjects[1]->Serial, 5);
}
