// The object factory: the id-to-kind table over every id, the creation values, the tool column and the
// grid, coins from the map, and the list each scene's objects go to.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <typeindex>

#include "stage_world_fixture.h"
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

using FactoryTest = StageWorldTest;

CharacterManager& World() { return cCharacterManagerObj; }

cEnemyObjectBase* Create(int id, const CreationValues& values = {}, float x = 40, float y = 40) {
  const size_t before = World().StageObjects.size();
  World().CreateObject(id, values, x, y);
  return World().StageObjects.size() > before ? World().StageObjects.back().get() : nullptr;
}

CreationValues Movable(float parameterA = 2) {
  CreationValues values;
  values.parameterA = parameterA;
  return values;
}

// One row of the expected table. Settings name what differs from the constructor defaults:
// solid oneway ignores inert killable box rotbox surface sideways-off inview-off ledge-off keepvy-off
// nofall heading100 alpha0 damage5 coin, and restitution as a number.
struct ExpectedRow {
  std::vector<int> ids;
  std::type_index type;
  int kind;
  float radius, halfWidth, halfHeight, hitPoints, maxHitPoints;
  const char* settings;
  float restitution;
};

#define KIND(T) std::type_index(typeid(T))
const ExpectedRow kExpected[] = {
    {{1, 2, 3, 4}, KIND(NormalKarakuriRobo), 1, 40, 40, 40, 0.3f, 0.3f, "killable inview-off coin", 0},
    {{6, 16, 430}, KIND(Onigiri), 6, 40, 40, 40, 1, 1, "ledge-off inert ignores", 0},
    {{7, 15}, KIND(Ottilie), 7, 40, 40, 40, 1, 1, "ledge-off inert ignores", 0},
    {{8}, KIND(RoboBase), 8, 40, 40, 40, 0.3f, 0.3f, "coin", 0},
    {{9}, KIND(AttributeAdd), 9, 40, 40, 40, 0.3f, 0.3f, "coin", 0},
    {{10}, KIND(MedalMaker), 10, 26, 26, 28, 999, 1, "", 0},
    {{19, 203}, KIND(Tutorialobj), 206, 40, 30, 30, 1, 1, "inert", 0},
    {{22, 78, 97, 98, 117, 118}, KIND(SlipBlock), 22, 30, 30, 30, 1, 1, "surface ignores", 0},
    {{23, 124}, KIND(TouchBrakeBlock), 23, 40, 40, 40, 1, 1, "ignores", 0},
    {{24, 25, 26, 27, 76, 77}, KIND(BeltConvear), 24, 30, 30, 30, 100, 1, "ignores", 0},
    {{36, 45}, KIND(TogeBall), 45, 15, 30, 30, 3, 1, "nofall ignores sideways-off", 0},
    {{37}, KIND(Toge_Move), 37, 15, 30, 30, 1, 1, "inview-off", 0.8f},
    {{41}, KIND(WarpPoint), 41, 40, 40, 40, 1, 1, "ignores", 0},
    {{43, 60, 61, 62, 63, 80, 81, 82, 83, 100, 101, 102, 103}, KIND(ArrowGear), 43, 30, 30, 30, 1, 1, "solid", 0},
    {{44}, KIND(BoundFloor), 44, 40, 40, 40, 1, 1, "ignores", 0},
    {{46}, KIND(Bomb), 46, 40, 40, 40, 3, 1, "", 0},
    {{49}, KIND(LineBlock), 49, 30, 60, 30, 1, 1, "solid inert sideways-off", 0},
    {{56, 57, 58, 59}, KIND(LineLift_Line_Start), 51, 30, 30, 30, 1, 1, "ignores", 0},
    {{65, 66, 67, 68}, KIND(Toge_Normal), 64, 30, 30, 30, 1, 1, "solid box ignores", 0},
    {{69, 70, 71, 72}, KIND(Toge_Death), 64, 30, 30, 30, 1, 1, "solid", 0},
    {{73}, KIND(AngleBlock), 73, 30, 60, 30, 1, 1, "inert sideways-off", 0},
    {{74}, KIND(BrakeBlock), 74, 21, 30, 30, 1, 1, "solid ignores", 0},
    {{75}, KIND(BrakeBlock_Fire), 75, 21, 30, 30, 1, 1, "solid ignores", 0},
    {{79}, KIND(BrakeBlock_Ice), 79, 21, 30, 30, 1, 1, "solid surface ignores", 0},
    {{99}, KIND(MoveIceBlock), 99, 30, 60, 30, 1, 1, "solid oneway inert sideways-off", 0},
    {{114}, KIND(TimeChangeBlock), 114, 30, 30, 30, 1, 1, "ignores", 0},
    {{120, 121}, KIND(ScrewTogebar), 120, 30, 60, 30, 1, 1, "rotbox inert", 0},
    {{127}, KIND(AppearBlockSwitch), 127, 35, 24, 24, 999, 1, "heading100", 0},
    {{128}, KIND(HiddenBlockSwitch), 128, 35, 24, 24, 999, 1, "ignores", 0},
    {{129}, KIND(AppearBlock), 129, 30, 30, 30, 1, 1, "ignores heading100", 0},
    {{130}, KIND(HiddenBlock), 130, 30, 30, 30, 1, 1, "solid ignores", 0},
    {{131, 132, 133, 134, 135, 136}, KIND(ColorSwitch), 131, 30, 30, 30, 1, 1, "ignores", 0},
    {{142}, KIND(TogeGear), 142, 30, 40, 40, 1, 1, "inert", 0},
    {{143}, KIND(IceBlock_melt), 143, 30, 30, 30, 1, 1, "solid surface ignores", 0},
    {{144}, KIND(Togeball_Bar), 144, 15, 30, 30, 1, 1, "", 0.8f},
    {{150}, KIND(Hasigo), 150, 30, 30, 30, 1, 1, "nofall inert", 0},
    {{151, 152, 153, 154, 155, 156}, KIND(ColorBlock), 151, 30, 30, 30, 1, 1, "ignores", 0},
    {{157}, KIND(Hasigo_Move), 150, 30, 30, 30, 1, 1, "nofall inert", 0},
    {{158}, KIND(Hasigo_Kasoku), 150, 30, 30, 30, 1, 1, "nofall inert", 0},
    {{164}, KIND(ItemBlock), 304, 40, 30, 30, 1, 1, "solid ignores", 0},
    {{174, 175, 176, 177, 178, 179}, KIND(ColorSwitch_Shot), 174, 35, 30, 30, 99999, 1, "ignores", 0},
    {{200}, KIND(NormalDoor), 300, 40, 30, 40, 1, 1, "ignores inert", 0},
    {{201}, KIND(ScreenOutChangeMap), 301, 40, 30, 40, 1, 1, "", 0},
    {{202}, KIND(WorldSelectDoor), 302, 40, 30, 40, 1, 1, "ignores inert", 0},
    {{208}, KIND(ShortMessageObj), 208, 40, 20, 20, 1, 1, "inert", 0},
    {{209}, KIND(ChuukanPoint), 72, 80, 80, 80, 10, 1, "inert sideways-off", 0},
    {{215}, KIND(SecretMoonHintobj), 215, 40, 30, 30, 1, 1, "inert", 0},
    {{240, 243}, KIND(StageSelect_Stage), 240, 40, 40, 40, 0.3f, 0.3f, "coin alpha0", 0},
    {{247}, KIND(StaffRollObj), 300, 111, 305, 128, 50, 50, "killable box ignores inert", 0},
    {{248}, KIND(StaffRollEvent), 248, 40, 20, 20, 1, 1, "alpha0", 0},
    {{270}, KIND(TalkTestObj), 227, 40, 20, 40, 1, 1, "ignores inert", 0},
    {{408}, KIND(EnemyBullet_Bomb), 408, 22, 18, 26, 3, 1, "keepvy-off", 0.2f},
    {{409}, KIND(PlayerBullet_Bomb), 409, 22, 18, 26, 3, 1, "keepvy-off", 0.2f},
    {{410}, KIND(EnemyBullet_Sakuretudan), 410, 22, 18, 26, 3, 1, "keepvy-off", 0},
    {{511}, KIND(IcePall), 511, 30, 25, 62, 10, 10, "killable box surface ignores damage5", 0},
};
#undef KIND

void ExpectRow(const cEnemyObjectBase& o, const ExpectedRow& row) {
  std::set<std::string> s;
  std::istringstream words(row.settings);
  for (std::string word; words >> word;) s.insert(word);
  EXPECT_TRUE(std::type_index(typeid(o)) == row.type) << typeid(o).name();
  EXPECT_EQ(o.KindNumber, row.kind);
  EXPECT_EQ(o.Radius, row.radius);
  EXPECT_EQ(o.HalfWidth, row.halfWidth);
  EXPECT_EQ(o.HalfHeight, row.halfHeight);
  EXPECT_FLOAT_EQ(o.HitPoints, row.hitPoints);
  EXPECT_FLOAT_EQ(o.MaxHitPoints, row.maxHitPoints);
  EXPECT_FLOAT_EQ(o.Restitution, row.restitution);
  EXPECT_EQ(o.Solid, s.count("solid"));
  EXPECT_EQ(o.OneWay, s.count("oneway"));
  EXPECT_EQ(o.Solid2, 0);
  EXPECT_EQ(o.IgnoresSolidObjects, s.count("ignores"));
  EXPECT_EQ(o.Inert, s.count("inert"));
  EXPECT_EQ(o.Killable, s.count("killable"));
  EXPECT_EQ(o.BoxCollision, s.count("box"));
  EXPECT_EQ(o.RotatedBoxCollision, s.count("rotbox"));
  EXPECT_EQ(o.SurfaceProperty, s.count("surface"));
  EXPECT_EQ(o.BounceSideways, 1 - s.count("sideways-off"));
  EXPECT_EQ(o.BounceInView, 1 - s.count("inview-off"));
  EXPECT_EQ(o.LedgeSupport, 1 - s.count("ledge-off"));
  EXPECT_EQ(o.KeepVerticalSpeed, 1 - s.count("keepvy-off"));
  EXPECT_EQ(o.TerminalFallSpeed, s.count("nofall") ? 0.0f : 12.0f);
  EXPECT_EQ(o.Heading, s.count("heading100") ? 100 : 0);
  EXPECT_EQ(o.Alpha, s.count("alpha0") ? 0 : 255);
  EXPECT_EQ(o.BulletDamage, s.count("damage5") ? 5 : 0);
  EXPECT_EQ(o.DropCounts[0], int(s.count("coin")));
  EXPECT_EQ(o.Facing, 0);
}

}  // namespace

TEST_F(FactoryTest, TheIdTableOverEveryId) {
  std::map<int, const ExpectedRow*> rowOf;
  for (const ExpectedRow& row : kExpected)
    for (int id : row.ids) rowOf[id] = &row;
  int built = 0;
  for (int id = -5; id <= 600; ++id) {
    SCOPED_TRACE(testing::Message() << "id " << id);
    ResetStageWorld();
    cEnemyObjectBase* object = Create(id);
    const auto it = rowOf.find(id);
    if (it == rowOf.end()) {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(World().SerialCounter, 0);
      EXPECT_EQ(World().CoinPool[0].Active, id == kMapIdCoin);
      continue;
    }
    ASSERT_NE(object, nullptr);
    ExpectRow(*object, *it->second);
    EXPECT_EQ(object->Serial, 0);
    EXPECT_EQ(World().SerialCounter, 1);
    ++built;
  }
  EXPECT_EQ(built, int(rowOf.size()));  // every listed id made its object
  for (int id : {13, 300, 421, 431, 509, 601, 1000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Create(id), nullptr);
  }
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
  EXPECT_EQ(o.FragileState, 1);
  const int kindInts[7] = {8, 8, 9, 10, 5, 6, 7};
  const float kindFloats[5] = {11.5f, 0.5f, 13.5f, 14.5f, 0.5f};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(o.KindInts[i], kindInts[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o.KindFloats[i], kindFloats[i]) << i;
  EXPECT_EQ(o.Active, 0);
  EXPECT_EQ(o.Respawner, 0);
  EXPECT_EQ(o.Position.x, 300);
  EXPECT_EQ(o.DrawPosition.y, 220);
  EXPECT_EQ(o.SpawnPoint.x, 300);
  EXPECT_EQ(o.Box.left, 260);
  EXPECT_EQ(g_MapOrigin[0], 100);
  EXPECT_EQ(g_MapOrigin[1], 100);
}

TEST_F(FactoryTest, DataConversionsAreDefinedForEveryFloat) {
  struct Case { const char* name; float value; int expected; };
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
  for (int i = 0; i < 9; ++i) pieces.push_back(Create(60, Movable(i % 2 ? 2 : 3), 40 + 80 * i, 40));
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(pieces[slot]->ToolSlot, slot);
    EXPECT_EQ(pieces[slot]->Position.x, kToolSlotPlaces[slot][0]);
    EXPECT_EQ(pieces[slot]->DrawPosition.y, kToolSlotPlaces[slot][1]);
    EXPECT_EQ(g_ToolSlots[slot], 1);
  }
  EXPECT_EQ(pieces[8]->ToolSlot, -1);
  EXPECT_EQ(pieces[8]->Position.x, 780);  // where the map put it
  EXPECT_EQ(pieces[8]->Position.y, 140);
  for (auto& column : g_OccupancyGrid)
    for (int cell : column) ASSERT_EQ(cell, 0);  // no movable piece is marked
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
    const bool fixed = c.parameterA == 2.5f;
    EXPECT_EQ(g_OccupancyGrid[2][1], fixed ? 1 : 0);
    if (c.toolSlot < 0) {
      EXPECT_EQ(o.Position.x, 300);
    }
  }
}

TEST_F(FactoryTest, AFixedObjectMarksItsBoardCellOnlyOnTheBoard) {
  struct Case { const char* name; float x, y; int column, row; };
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
    int marked = 0;
    for (int column = 0; column < kGridSize; ++column)
      for (int row = 0; row < kGridSize; ++row) marked += g_OccupancyGrid[column][row];
    EXPECT_EQ(marked, c.column >= 0 ? 1 : 0);
    EXPECT_EQ(GridCellAt(0, 1), c.column == 0 ? 1 : 0);  // no fallback cell is taken
  }
}

TEST_F(FactoryTest, Id17PlacesACoinAtTheCellPlusTheOrigin) {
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
