// Building a stage from small stage files written in the tests: hit boxes, objects, the player start,
// bounds and chip set, colour groups, the failure paths, the teardown, the tile draw and the select map.
#include "stageworld/stage_loader.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "stage_files_fixture.h"
#include "stageworld/objects/ColorBlock.h"
#include "stageworld/objects/StageSelect_Stage.h"

namespace {

// Adds 90 image-set slots on top of the stage-file fixture so that the chip-set and object-sheet
// slots used below exist. TearDown first abandons pending loads and stops the load workers, and
// only then releases the image sets, so no queued chip-set load is still working on a set while it
// is freed.
class LoadStageTest : public StageFileTest {
 protected:
  void SetUp() override {
    StageFileTest::SetUp();
    g_ImageSetCount = 90;
    InitImageSets();
  }
  void TearDown() override {
    g_StagePlayState.ImageLoadList.Abandon();
    kit::testing::StopLoadWorkers();
    ReleaseAllImageSets();
    StageFileTest::TearDown();
  }
  // Sums the value of every cell rather than counting non-zero cells. The tests compare the sum
  // with the number of cells they expect to be marked.
  static int GridCount() {
    int marked = 0;
    for (auto& column : g_OccupancyGrid)
      for (int cell : column) marked += cell;
    return marked;
  }
};

// Worked numbers for a 12 x 9 map: bounds are 12 × 60 = 720 and 9 × 60 = 540. Board cells are 80
// pixels wide from x = 100. The "3" chip in column 1 gives a left edge of 100 + 80 = 180 and a
// centre of 220. The onigiri at (2, 3) sits at (300, 380). The player start at (2, 3) is placed at
// 2·80+40 = 200 and 3·80+40 = 280, without the 100 offset.
TEST_F(LoadStageTest, BuildsHitBoxesObjectsStartAndBounds) {
  WriteSource(9, 1,
              "stage 9 1\nbackground 10\nmap 12 9 index 0 chips \".\"=0 \"#\"=22 \"3\"=3 \"x\"=500 \"o\"=1\n"
              "#3x.........\no...........\n" + EmptyRows(12, 7) +
              "object Onigiri 2 3\nobject PlayerStart 2 3\nobject ArrowGear 12 5\nobject -4 1 1\n");
  cCharacterManagerObj.SerialCounter = 17;
  LoadStage();
  // Only the onigiri and the gear count, because the object with id -4 creates nothing.
  EXPECT_EQ(cCharacterManagerObj.SerialCounter, 2);  // back to 0, then the two objects
  EXPECT_EQ(g_StageBoundX, 720);
  EXPECT_EQ(g_StageBoundY, 540);
  EXPECT_EQ(g_MapBase.ChipSetId, 10);  // the background id when the chip-set id is 0
  auto& boxes = cCharacterManagerObj.HitBoxes;
  ASSERT_EQ(boxes.size(), 3u);  // 500 and 0 make none
  EXPECT_EQ(boxes[0]->Kind, 22);
  EXPECT_EQ(boxes[0]->Solid + boxes[0]->Solid2, 2);
  EXPECT_EQ(boxes[1]->Kind, 1);
  EXPECT_EQ(boxes[1]->SubKind, 3);
  EXPECT_EQ(boxes[1]->Tile, 3);
  EXPECT_EQ(boxes[2]->Cell.row, 1);
  EXPECT_FLOAT_EQ(boxes[1]->Centre.x, 220.0f);
  EXPECT_FLOAT_EQ(boxes[1]->Box.left, 180.0f);
  // The grid is indexed [column][row], so these are the cells of "#", "3" and "o".
  EXPECT_EQ(g_OccupancyGrid[0][0] + g_OccupancyGrid[1][0] + g_OccupancyGrid[0][1], 3);
  auto& objects = cCharacterManagerObj.StageObjects;
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_FLOAT_EQ(objects[0]->Position.x, 300.0f);
  EXPECT_FLOAT_EQ(objects[0]->Position.y, 380.0f);
  EXPECT_FLOAT_EQ(g_Player.PositionX, 200.0f);
  EXPECT_FLOAT_EQ(g_Player.PositionY, 280.0f);
  EXPECT_EQ(GridCount(), 4);  // three boxes and the onigiri; the gear in column 12 marks nothing
}

// Each file is written by hand. The height is the third integer and the width is the last element
// of the 13-element map. Every chip is 1, so each chip that lands inside width × height makes one
// box.
TEST_F(LoadStageTest, ChipLayerFollowsWidthAndHeight) {
  struct Case {
    const char* name;
    int width, height, chips;
    size_t boxes;
  };
  const Case cases[] = {
      {"surplus chips ignored", 2, 2, 6, 4},
      {"fewer chips leave the rest empty", 3, 3, 2, 2},
      {"width 0", 0, 3, 4, 0},
      {"negative height", 2, -1, 4, 0},
      {"width 40,000,000", 40000000, 2, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::MsgpackBytes m;
    m.ArrayHeader(1).ArrayHeader(13).String("").Int32(0).Int32(0).Int32(c.height).Int32(0);
    m.ArrayHeader(static_cast<uint32_t>(c.chips));
    for (int i = 0; i < c.chips; ++i) m.ArrayHeader(1).Int32(1);
    m.Int32(0).String("").ArrayHeader(0).Int32(0).Int32(0).Int32(0).Int32(c.width);
    std::vector<uint8_t> file = fixtures::MsgpackBytes().ArrayHeader(1).bytes;
    file.insert(file.end(), m.bytes.begin(), m.bytes.end());
    WriteStage(9, 1, file);
    TeardownStage();
    LoadStage();
    EXPECT_EQ(cCharacterManagerObj.HitBoxes.size(), c.boxes);
    // 40,000,000 × 60 overflows int, so the bound saturates at INT_MAX instead of wrapping.
    if (c.width == 40000000) {
      EXPECT_EQ(g_StageBoundX, 2147483647);
    }
  }
}

// A good stage is loaded first so that the bounds (720) and chip set (20) that a failed load must
// leave alone are known values.
TEST_F(LoadStageTest, FailuresBuildNothingAndKeepBoundsAndChipSet) {
  WriteSource(9, 1, "stage 9 1\nbackground 20\nmap 12 9 index 0 chips \".\"=0\n" + EmptyRows() + "object Onigiri 1 1\n");
  LoadStage();
  ASSERT_EQ(g_StageBoundX, 720);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"missing", {}},
      {"malformed", {0x95, 0xC1}},
      {"no main map", CompileStage("stage 9 1\nbackground 0\nmap 2 2 index 1 chips \"#\"=22\n##\n##\nobject Onigiri 0 0\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.File("stage/9_1.dsm"));
    if (!c.bytes.empty()) WriteStage(9, 1, c.bytes);
    TeardownStage();
    // Drops the chip-set load queued by the earlier good stage, so Size() counts only what the
    // failing load queues.
    g_StagePlayState.ImageLoadList.Abandon();
    // A non-zero counter shows that LoadStage resets it to 0 even when the file is refused.
    cCharacterManagerObj.SerialCounter = 5;
    LoadStage();
    EXPECT_TRUE(cCharacterManagerObj.StageObjects.empty());
    EXPECT_TRUE(cCharacterManagerObj.HitBoxes.empty());
    EXPECT_EQ(cCharacterManagerObj.SerialCounter, 0);
    EXPECT_EQ(g_StageBoundX, 720);
    EXPECT_EQ(g_MapBase.ChipSetId, 20);
    EXPECT_EQ(g_StagePlayState.ImageLoadList.Size(), 0u);
  }
}

// Group 1 is turned on by the first switch. The block in group 0 stays off. Group 5 lies outside
// 0–2, so its shot switch leaves its block off. The last switch has no state of its own but is on
// because its group is active.
TEST_F(LoadStageTest, ColourGroupsOnlyZeroToTwo) {
  WriteSource(9, 1, "stage 9 1\nbackground 0\nmap 1 1 index 0 chips \".\"=0\n.\n"
                    "object ColorSwitch 0 0 state 1 A 1\nobject ColorBlock 1 0 A 1\nobject ColorBlock 2 0 A 0\n"
                    "object ColorSwitch_Shot 3 0 state 1 A 5\nobject ColorBlock 4 0 A 5\nobject ColorSwitch 5 0 A 1\n");
  LoadStage();
  auto& o = cCharacterManagerObj.StageObjects;
  ASSERT_EQ(o.size(), 6u);
  EXPECT_EQ(o[1]->State, 1);  // group 1 is on
  EXPECT_EQ(o[2]->State, 0);
  EXPECT_EQ(o[4]->State, 0);  // a switch of group 5 turns nothing on
  EXPECT_EQ(o[5]->State, 1);  // a switch of an active group is turned on too
}

TEST_F(LoadStageTest, TeardownEmptiesTheWorld) {
  WriteSource(9, 1, "stage 9 1\nbackground 0\nmap 2 1 index 0 chips \"#\"=22\n##\nobject Onigiri 5 5\n");
  LoadStage();
  cCharacterManagerObj.CreateEffect(300, 300, 1, 0, 0, 0, 255, 0, 1, 1, 0);
  cCharacterManagerObj.SpawnCoin(300, 300, 1, 0, 0);
  cCharacterManagerObj.SpawnEnemyBullet(300, 300, 0, 0, 1, 0, 0, 0, 0, 0, 0);
  // Both pointers aim at an object that the stage's list owns. Teardown must null them as it frees
  // that object.
  PlayerBombObject = PlayerBombCompanion = cCharacterManagerObj.StageObjects[0].get();
  TeardownStage();
  const CharacterManager& w = cCharacterManagerObj;
  EXPECT_TRUE(w.StageObjects.empty() && w.HitBoxes.empty());
  EXPECT_EQ(PlayerBombObject, nullptr);
  EXPECT_EQ(PlayerBombCompanion, nullptr);
  for (const cEffectRecord& e : w.MainEffects) ASSERT_TRUE(!e.Active && !e.Persistent && e.Kind == 0);
  for (const Coin& c : w.CoinPool) ASSERT_TRUE(!c.Active && c.State == 0 && c.FrameTimer == 0);
  for (const EnemyBullet& b : w.BulletPool) ASSERT_FALSE(b.Active);
  EXPECT_EQ(GridCount(), 0);
}

TEST_F(LoadStageTest, HitBoxTilesThroughTheDrawQueue) {
  g_ImageSets[kObjectSheetSet].Handles = {1};
  struct Case {
    const char* name;
    int kind, subKind, state;
    bool drawn;
    int tile;
    uint8_t switchSolid;
  };
  const Case cases[] = {
      {"kind 1 plain", 1, 0, 0, true, 1, 0},     {"kind 1 sub-kind 4", 1, 4, 1, true, 4, 0},
      {"kind 21 sub-kind 0", 21, 0, 0, true, 21, 0}, {"kind 21 sub-kind 10", 21, 10, 0, false, 0, 1},
      {"above state 1", 22, 0, 2, false, 22, 0},  {"solid wall", 22, 0, 0, true, 22, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDrawQueueState();
    g_DrawQueue.clear();
    cMapHitObjectBase box;
    box.Kind = c.kind;
    box.Tile = c.kind;
    box.SubKind = c.subKind;
    box.State = c.state;
    box.SwitchSolid = c.kind == 21 && c.subKind == 0;
    box.ActivationHalfWidth = 7;
    box.SetCentre(333.7f, 250.2f);
    box.Draw();
    ASSERT_EQ(g_DrawQueue.size(), c.drawn ? 1u : 0u);
    // A box above state 1 is checked only for queuing nothing.
    if (c.state > 1) continue;
    EXPECT_EQ(box.Tile, c.tile);
    EXPECT_EQ(box.SwitchSolid, c.switchSolid);
    EXPECT_EQ(box.ActivationHalfWidth, 40);
    if (!c.drawn) continue;
    const stDrawCommand& d = g_DrawQueue[0];
    EXPECT_EQ(d.ImageSet, &g_ImageSets[kObjectSheetSet]);
    EXPECT_EQ(d.Priority, 40767);
    EXPECT_EQ(d.Color, 0xFF404040u);
    EXPECT_EQ(std::tie(d.Image.Source.x, d.Image.Source.y, d.Image.Source.w, d.Image.Source.h),
              std::make_tuple(400.f, 240.f, 80.f, 80.f));
    EXPECT_EQ(std::tie(d.Image.Destination.x, d.Image.Destination.y, d.Image.Destination.w),
              std::make_tuple(293.f, 210.f, 80.f));
  }
  // The sheet handle and the draw queue are shared state, so they are emptied before the next
  // test.
  g_ImageSets[kObjectSheetSet].Handles.clear();
  ResetDrawQueueState();
  g_DrawQueue.clear();
}

// Ids 3 and 10 share chipset_04, id 4 uses chipset_03, and id 20 uses chipset_18. For ids the
// table lacks, the path is null. SetChipSet still records the id, queues nothing, and empties the
// slot, which is preset to {-1} here so that the release can be seen.
TEST_F(LoadStageTest, ChipSetTableAndUnknownIds) {
  struct Case {
    int id;
    const char16_t* path;
  };
  const Case cases[] = {{0, u"img/dot/mapchip.png"},     {1, u"img/dot/chipset_01.png"}, {3, u"img/dot/chipset_04.png"},
                        {10, u"img/dot/chipset_04.png"}, {4, u"img/dot/chipset_03.png"}, {17, u"img/dot/chipset_17.png"},
                        {20, u"img/dot/chipset_18.png"}, {50, u"img/dot/chipset_50.png"}, {7, nullptr},
                        {19, nullptr},                   {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const char16_t* path = ChipSetImagePath(c.id);
    EXPECT_EQ(path ? std::u16string(path) : u"", c.path ? std::u16string(c.path) : u"");
    g_StagePlayState.ImageLoadList.Abandon();
    g_ImageSets[kChipSetImageSet].Handles = {-1};
    g_MapBase.SetChipSet(c.id);
    EXPECT_EQ(g_MapBase.ChipSetId, c.id);
    EXPECT_EQ(g_StagePlayState.ImageLoadList.Size(), c.path ? 1u : 0u);
    if (!c.path) {
      EXPECT_TRUE(g_ImageSets[kChipSetImageSet].Handles.empty());  // released
    }
  }
}

// Objects 240 and 243 become markers, and the first marker is a StageSelect_Stage. Object 301 and
// the player start make no marker. The expected positions add 100 to both axes.
TEST_F(LoadStageTest, SelectMapMarkersAndStart) {
  g_Scene = kSceneStageSelect;
  WriteSource(0, 2, "stage 0 2\nbackground 0\nmap 0 0 index 0 chips\n"
                    "object 240 1 3 state 1 speed 4\nobject 243 2 4 state 1 speed 12\nobject 243 0 1 speed 60\n"
                    "object PlayerStart 2 1\nobject 301 1 1\n");
  LoadSelectMapObjects(2);
  auto& o = cCharacterManagerObj.SelectObjects;
  ASSERT_EQ(o.size(), 3u);
  const cEnemyObjectBase& first = *o[0];
  EXPECT_EQ(typeid(first), typeid(StageSelect_Stage));
  const float expected[3][2] = {{108 + 100, 230 + 100}, {363 + 100, 400 + 100}, {0 + 100, 160 + 100}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(o[i]->Position.x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(o[i]->Position.y, expected[i][1]) << i;
  }
  EXPECT_FLOAT_EQ(g_Player.PositionX, 140.0f);
  EXPECT_FLOAT_EQ(g_Player.PositionY, 80.0f);
  // Stage 0_3 has no file, yet the call still clears the markers of stage 2.
  LoadSelectMapObjects(3);  // missing: the map stays empty
  EXPECT_TRUE(o.empty());
}

}  // namespace
