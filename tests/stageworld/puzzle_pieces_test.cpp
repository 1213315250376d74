// The puzzle pieces through real scene frames: the bomb's and the attribute piece's own drag and drop,
// the gear's spin, the bound floor's spring and the touch-brake block's fade (driven by the fields a robot
// sets), broken pieces, and the hover hints with their glyphs in the shipped hint font.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/angles_random.h"
#include "engine/font.h"
#include "gameflow/puzzle_scene_fixture.h"
#include "stageworld/checked_convert.h"
#include "stageworld/objects/AttributeAdd.h"

namespace {

using kit::testing::SoundLogCount;

// Kind numbers passed to the factory. FirstOfKind(6) below looks up the onigiri by the same
// number.
constexpr int kIdRoboBase = 8, kIdAttribute = 9, kIdTouchBrake = 23, kIdBelt = 24, kIdWarp = 41, kIdGear = 43,
              kIdBoundFloor = 44, kIdSpikedBall = 45, kIdBomb = 46, kIdOnigiri = 6, kIdOttilie = 7;

// Centre of board cell n in pixels: cell 0 is at 140 and cell 11 at 1020, with 80 pixels per cell.
float Centre(int cell) { return cell * 80.0f + 140.0f; }

class HintFont : public Tarvo::CFontSprite2D {
 public:
  struct Drawn {
    std::u16string text;
    int x, y;
  };
  // Records each string and its position instead of drawing it. Installed as font 1, it catches
  // the hover hints.
  void DrawStringProportional(const char16_t* text, int x, int y, uint16_t, uint32_t) override {
    drawn.push_back({text, x, y});
  }
  std::vector<Drawn> drawn;
};

class PuzzlePieces : public PuzzleSceneTest {
 protected:
  void SetUp() override {
    PuzzleSceneTest::SetUp();
    // A sound file is written into the test folder and loaded as g_SeFreeze, so the attribute
    // merge's sound can be counted by file name.
    folder_.WriteBytes("SE/freeze.wav", soundtest::ConstantWav(480, 1000));
    g_SeFreeze = LoadSound(u"SE/freeze.wav", nullptr, false);  // released with the game sounds
  }

  static void Restart() {
    // Every case starts on a restarted stage followed by two idle frames.
    g_StagePlayState.RestartStage();
    Idle(2);
  }
  // A piece made by the factory at a board cell; a movable one stays on the board unless sent to the tools.
  static cEnemyObjectBase& Make(int id, int column, int row, float attribute = 0.0f, float fragile = 0.0f,
                                bool toTools = false) {
    CreationValues v;
    v.state = 6;
    v.parameterA = attribute;
    v.parameterB = fragile;
    // ParameterA carries the attribute and ParameterB the fragile flag. kindFloat2 0.5 keeps a
    // movable piece on the board; 0 sends it to the tool column.
    v.kindFloat2 = toTools ? 0.0f : 0.5f;
    cCharacterManagerObj.CreateObject(id, v, column * 80.0f + 40.0f, row * 80.0f + 40.0f);
    cEnemyObjectBase& made = *cCharacterManagerObj.StageObjects.back();
    // The piece is activated and its box refreshed at once, so it can be hovered or grabbed in the
    // very next frame.
    made.Active = 1;
    made.UpdateBox();
    return made;
  }
  // A drag that rests over the end point longer than a click before the release, so a turnable piece
  // there does not take the release for a click on itself.
  static void DragAndDwell(float x0, float y0, float x1, float y1) {
    // A press, then 19 held frames over the end point (holds 2 to 20), then the release.
    Frame(x0, y0, 1);
    for (int hold = 2; hold <= 20; ++hold) Frame(x1, y1, hold);
    Frame(x1, y1, 0);
  }
  static cEnemyObjectBase* FirstOfKind(int kindNumber) {
    for (auto& o : cCharacterManagerObj.StageObjects)
      if (o->KindNumber == kindNumber) return o.get();
    return nullptr;
  }
  // Kinds of the effect records spawned since the cursor stood at `from`.
  static std::map<int, int> SpawnedSince(int from) {
    std::map<int, int> kinds;
    // Walks the effect ring from `from` to the current cursor, wrapping at the ring size, and
    // counts records by kind.
    for (int i = from; i != cCharacterManagerObj.EffectCursor; i = (i + 1) % cCharacterManagerObj.EffectRingSize)
      ++kinds[cCharacterManagerObj.MainEffects[size_t(i)].Kind];
    return kinds;
  }
  static const stDrawCommand* FindDraw(float sx, float sy) {
    for (const stDrawCommand& c : g_DrawQueue)
      if (c.Type == kDrawWholeImage && c.Image.Source.x == sx && c.Image.Source.y == sy) return &c;
    return nullptr;
  }
  // One idle frame with the queue emptied first, so what it holds afterwards is this frame's drawing.
  static void DrawnFrame(float mx = 1500, float my = 500) {
    // By default the mouse rests at (1500, 500), right of the board, so no piece is hovered.
    g_DrawQueue.clear();
    Frame(mx, my);
  }
};

enum class Victim { kNone, kPiece, kWall, kOnigiri, kOttilie };

TEST_F(PuzzlePieces, BombDropLandsInItsCellAndBlowsUpWhatIsThere) {
  struct Case {
    const char* name;
    float x, y;
    int column, row;  // -1: back in the tool column
    Victim victim;
  };
  // x 1060 still snaps to column 11, while 1061 and y 821 send the bomb back to the tools. The
  // onigiri case relies on the restarted stage having one at cell (4, 4).
  const Case kCases[] = {
      {"free cell stays live", Centre(8), Centre(6), 8, 6, Victim::kNone},
      {"x 1060 is column 11", 1060, Centre(6), 11, 6, Victim::kNone},
      {"off the board", 1061, Centre(6), -1, -1, Victim::kNone},
      {"below the board", Centre(3), 821, -1, -1, Victim::kNone},
      {"a piece", Centre(9), Centre(2), 9, 2, Victim::kPiece},
      {"a wall", Centre(1), Centre(0), 1, 0, Victim::kWall},
      {"an onigiri", Centre(4), Centre(4), 4, 4, Victim::kOnigiri},
      {"Ottilie", Centre(10), Centre(7), 10, 7, Victim::kOttilie},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Restart();
    kit::testing::StartSoundLog();
    cEnemyObjectBase& piece = Make(kIdSpikedBall, 9, 2);
    cEnemyObjectBase& ottilie = Make(kIdOttilie, 10, 7);
    cEnemyObjectBase& bomb = Make(kIdBomb, 0, 0, 2.0f, 0.0f, true);
    ASSERT_GE(bomb.ToolSlot, 0);
    const int steps = g_UndoStepCounter;
    const int effects = cCharacterManagerObj.EffectCursor;
    Drag(bomb.Position.x, bomb.Position.y, c.x, c.y);

    EXPECT_EQ(g_UndoStepCounter, steps + 1);
    EXPECT_EQ(bomb.Held, 0);
    if (c.column < 0) {
      EXPECT_GE(bomb.ToolSlot, 0);
    } else {
      EXPECT_EQ(bomb.ToolSlot, -1);
      EXPECT_EQ(bomb.Position.x, Centre(c.column));
      EXPECT_EQ(bomb.Position.y, Centre(c.row));
    }
    const bool blown = c.victim != Victim::kNone;
    EXPECT_EQ(bomb.RunState, blown ? 2 : 0);
    EXPECT_EQ(SoundLogCount(Shared("bomb")), blown ? 1 : 0);
    // The drop sound plays only for a live bomb that lands on the board. A blast or a return to
    // the tools plays none.
    EXPECT_EQ(SoundLogCount(Shared("switch_counton")), blown || c.column < 0 ? 0 : 1);
    EXPECT_EQ(piece.RunState, c.victim == Victim::kPiece ? 2 : 0);
    EXPECT_EQ(cCharacterManagerObj.HitBoxes[1]->State, c.victim == Victim::kWall ? 2 : 0);
    const cEnemyObjectBase* onigiri = FirstOfKind(6);
    EXPECT_EQ(onigiri->State, c.victim == Victim::kOnigiri ? 4 : 0);
    EXPECT_EQ(ottilie.State == 4, c.victim == Victim::kOttilie);
    const bool lost = c.victim == Victim::kOnigiri || c.victim == Victim::kOttilie;
    // Blowing up an onigiri or Ottilie finishes the run and sets the portrait expression to 4.
    EXPECT_EQ(g_StagePlayState.RunFinished, lost ? 1 : 0);
    if (lost) {
      EXPECT_EQ(g_PortraitExpression, 4);
    }
    EXPECT_EQ(SpawnedSince(effects)[16], c.victim == Victim::kPiece || c.victim == Victim::kWall ? 1 : 0);
    if (c.column >= 0 && !blown) {
      EXPECT_EQ(GridCellAt(c.column, c.row), 0) << "a live bomb takes no cell";
    }
    if (c.victim == Victim::kPiece) {
      // The blown-up piece frees its cell one frame after the drop, not in the drop frame itself.
      Idle(1);
      EXPECT_EQ(GridCellAt(9, 2), 0) << "a blown-up piece gives up its cell";
    }
  }
}

TEST_F(PuzzlePieces, CarriedBombLeavesTheCellsItPassesAndFreesOnlyItsOwn) {
  cEnemyObjectBase& bomb = Make(kIdBomb, 0, 0, 2.0f, 0.0f, true);
  cEnemyObjectBase& other = Make(kIdBomb, 0, 0, 2.0f, 0.0f, true);
  // Carried along the wall row, held a frame over each wall.
  Frame(bomb.Position.x, bomb.Position.y, 1);
  int hold = 2;
  // The bomb is held a frame over each wall cell and back. The wall row must stay marked after it
  // passes.
  for (int column : {2, 1, 0, 1, 2}) Frame(Centre(column), Centre(0), hold++);
  Frame(Centre(5), Centre(7), hold++);
  Frame(Centre(5), Centre(7), 0);
  for (int column : {0, 1, 2}) EXPECT_EQ(GridCellAt(column, 0), 1) << "wall " << column;
  EXPECT_EQ(GridCellAt(5, 7), 0);

  // An undo marks the bomb's cell as it marks every piece's; picked up again, the bomb frees that cell.
  Drag(other.Position.x, other.Position.y, Centre(7), Centre(7));
  UndoStep();
  ASSERT_EQ(bomb.Position.x, Centre(5));
  ASSERT_EQ(GridCellAt(5, 7), 1);
  Drag(Centre(5), Centre(7), Centre(5), Centre(8));
  EXPECT_EQ(GridCellAt(5, 7), 0);
  EXPECT_EQ(bomb.Position.y, Centre(8));
}

TEST_F(PuzzlePieces, SetOffBombSmokesAndIsDrawnWhileItsFrameTimerIs2To30) {
  // A drop sets the timer to 0; a robot leaves it running, so a bomb that has long lain there just vanishes.
  for (const int timer : {0, 100}) {
    SCOPED_TRACE(timer);
    Restart();
    cEnemyObjectBase& bomb = Make(kIdBomb, 6, 6);
    bomb.RunState = 2;
    bomb.FrameTimer = timer;
    int smokeFrames = 0;
    for (int frame = 1; frame <= 34; ++frame) {
      const int effects = cCharacterManagerObj.EffectCursor;
      DrawnFrame();
      const int smoke = SpawnedSince(effects)[56];
      // Smoke (four of kind 56) and the picture at (480, 0) come only while FrameTimer is 2 to 30
      // inclusive. Starting from timer 0, that is 29 of the 34 frames.
      const bool window = bomb.FrameTimer >= 2 && bomb.FrameTimer <= 30;
      EXPECT_EQ(smoke, window ? 4 : 0) << "frame timer " << bomb.FrameTimer;
      EXPECT_EQ(FindDraw(480, 0) != nullptr, window) << "frame timer " << bomb.FrameTimer;
      smokeFrames += smoke > 0;
    }
    EXPECT_EQ(smokeFrames, timer == 0 ? 29 : 0);
  }
}

TEST_F(PuzzlePieces, AttributePieceMergesIntoItsTarget) {
  struct Case {
    int own, target, merged;
  };
  // In every case the merged value equals own | target: 1 and 2 give 3, 3 absorbs any other value,
  // and equal values stay.
  const Case kCases[] = {{1, 0, 1}, {1, 1, 1}, {1, 2, 3}, {1, 3, 3}, {2, 0, 2}, {2, 1, 3},
                         {2, 2, 2}, {2, 3, 3}, {3, 0, 3}, {3, 1, 3}, {3, 2, 3}, {3, 3, 3}};
  for (const Case& c : kCases) {
    for (const bool fragile : {false, true}) {
      SCOPED_TRACE(testing::Message() << "own " << c.own << " onto " << c.target << (fragile ? " fragile" : ""));
      Restart();
      kit::testing::StartSoundLog();
      cEnemyObjectBase& target = Make(kIdSpikedBall, 9, 5, float(c.target));
      const int cellBefore = GridCellAt(9, 5);
      cEnemyObjectBase& attribute = Make(kIdAttribute, 0, 0, float(c.own), fragile ? 1.0f : 0.0f, true);
      const int steps = g_UndoStepCounter;
      const int effects = cCharacterManagerObj.EffectCursor;
      // The dwell keeps the turnable target from taking the release as a click on itself.
      DragAndDwell(attribute.Position.x, attribute.Position.y, Centre(9), Centre(5));
      EXPECT_EQ(target.ParameterA, float(c.merged));
      // The attribute piece's fragile flag carries over to the target.
      EXPECT_EQ(target.FragileState, fragile ? fragile_state::kFragile : fragile_state::kSturdy);
      EXPECT_EQ(attribute.RunState, 2);
      EXPECT_EQ(attribute.Position.x, Centre(9));
      EXPECT_EQ(g_UndoStepCounter, steps + 1);
      EXPECT_EQ(SoundLogCount("SE/freeze.wav"), 1);
      std::map<int, int> spawned = SpawnedSince(effects);
      EXPECT_EQ(spawned[65], 1);
      EXPECT_EQ(spawned[27], 20);
      // The used-up attribute piece stands on its target's cell and must not free it.
      Idle(3);
      EXPECT_EQ(GridCellAt(9, 5), cellBefore);
    }
  }
}

TEST_F(PuzzlePieces, AttributePieceRefusedKindsShowTheBlockedSignAndSendItBack) {
  // Each of these kinds refuses the attribute piece.
  for (const int id : {kIdOnigiri, kIdOttilie, kIdRoboBase, kIdWarp}) {
    SCOPED_TRACE(id);
    Restart();
    cEnemyObjectBase& target = Make(id, 9, 5);
    AttributeAdd& attribute = static_cast<AttributeAdd&>(Make(kIdAttribute, 0, 0, 3.0f, 1.0f, true));
    const int slot = attribute.ToolSlot;
    const int steps = g_UndoStepCounter;
    Frame(attribute.Position.x, attribute.Position.y, 1);
    Frame(Centre(9) + 20, Centre(5) + 20, 2);  // 28 px away: within reach of the sign
    g_DrawQueue.clear();
    // The queue is emptied before this frame, so the sign found below was drawn in it.
    Frame(Centre(9), Centre(5), 3);
    EXPECT_EQ(attribute.Blocked, 1);
    const stDrawCommand* sign = FindDraw(240, 240);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->Priority, 39747);
    // Releasing over a refused kind clears Blocked and keeps the piece live in its old tool slot.
    // The target is left unchanged, yet an undo step is still recorded.
    Frame(Centre(9), Centre(5), 0);
    EXPECT_EQ(attribute.Blocked, 0);
    EXPECT_EQ(attribute.RunState, 0);
    EXPECT_EQ(attribute.ToolSlot, slot);
    EXPECT_EQ(target.ParameterA, 0.0f);
    EXPECT_EQ(target.FragileState, fragile_state::kSturdy);
    EXPECT_EQ(g_UndoStepCounter, steps + 1);
  }
  // Away from them the sign goes.
  cEnemyObjectBase& attribute = *FirstOfKind(9);
  Frame(attribute.Position.x, attribute.Position.y, 1);
  Frame(Centre(3), Centre(7), 2);
  EXPECT_EQ(static_cast<AttributeAdd&>(attribute).Blocked, 0);
}

TEST_F(PuzzlePieces, GearSpinsFiftyFramesInTheSenseOfTheTurn) {
  for (const int sense : {1, 2}) {
    SCOPED_TRACE(sense);
    cEnemyObjectBase& gear = Make(kIdGear, 5, 5);
    gear.KindInts[1] = sense;  // as the robot sets it when it turns here
    // KindInts[2] counts the spin frames and reads 49 after 49 idles. At frame 50 both counters
    // reset and DrawAngle holds ±25000, still unchanged five frames later.
    Idle(49);
    EXPECT_EQ(gear.KindInts[2], 49);
    Idle(1);
    EXPECT_EQ(gear.DrawAngle, sense == 1 ? 25000 : -25000);
    EXPECT_EQ(gear.KindInts[1], 0);
    EXPECT_EQ(gear.KindInts[2], 0);
    Idle(5);
    EXPECT_EQ(gear.DrawAngle, sense == 1 ? 25000 : -25000);
  }
}

TEST_F(PuzzlePieces, BoundFloorSpringsAsADampedSquashAndStopsAfterFrame54) {
  cEnemyObjectBase& floor = Make(kIdBoundFloor, 5, 5);
  DrawnFrame();  // at rest
  const stDrawCommand* rest = FindDraw(320, 0);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Image.Destination.y, Centre(5) - 40);
  EXPECT_EQ(rest->Image.Destination.h, 80.0f);

  floor.KindInts[1] = 1;  // as the robot sets them when it jumps off
  floor.KindInts[2] = 3000;
  floor.AnimationCounter = 0;
  DrawnFrame();
  // The first squash depth is Sin16(3000) x 40, truncated. The picture's top moves down by it and
  // its height shrinks by it, so its bottom stays at Centre(5) + 40.
  const int first = TruncateToInt(Sin16(3000) * 40.0f);
  ASSERT_GT(first, 0);
  const stDrawCommand* squashed = FindDraw(320, 0);
  ASSERT_NE(squashed, nullptr);
  EXPECT_EQ(squashed->Image.Destination.y, Centre(5) + float(first) - 40);
  EXPECT_EQ(squashed->Image.Destination.h, 80.0f - float(first));
  int frames = 1;
  // Frames are counted until KindInts[1] clears: more than 54 and fewer than 1000. After that the
  // full 80-pixel height is back.
  while (floor.KindInts[1] != 0 && frames < 1000) {
    DrawnFrame();
    ++frames;
  }
  EXPECT_GT(frames, 54);
  EXPECT_LT(frames, 1000);
  DrawnFrame();
  EXPECT_EQ(FindDraw(320, 0)->Image.Destination.h, 80.0f);
}

TEST_F(PuzzlePieces, TouchBrakeBlockHiddenUntilBrokenThenFadesIn13Frames) {
  cEnemyObjectBase& block = Make(kIdTouchBrake, 5, 5);
  block.State = 10;
  DrawnFrame();
  // In state 10 and not yet broken, nothing is drawn from source (320, 240).
  EXPECT_EQ(FindDraw(320, 240), nullptr);
  block.RunState = 2;  // as the robot leaves it when it breaks it
  for (int frame = 1; frame <= 13; ++frame) {
    DrawnFrame();
    // Alpha drops 20 a frame from 255: 235 at frame 1 and 15 at frame 12. At frame 13, 255 - 260
    // clamps to 0 and drawing stops. The colour keeps 0x404040 under the alpha byte.
    const int alpha = std::max(0, 255 - 20 * frame);
    EXPECT_EQ(block.Alpha, alpha);
    const stDrawCommand* drawn = FindDraw(320, 240);
    if (alpha == 0) {
      EXPECT_EQ(drawn, nullptr) << "gone at frame 13";
    } else {
      ASSERT_NE(drawn, nullptr);
      EXPECT_EQ(drawn->Color, (uint32_t(alpha) << 24) | 0x404040u);
    }
  }
}

TEST_F(PuzzlePieces, BrokenFragilePiecesAreNeitherDrawnNorEditable) {
  struct Case {
    int id;
    float sx, sy;
  };
  // Each kind is paired with the sheet source of its picture. It is made with attribute 3 and
  // fragile, so Shatter can break it.
  const Case kCases[] = {{kIdGear, 240, 160}, {kIdBelt, 420, 710}, {kIdBoundFloor, 320, 0}, {kIdWarp, 560, 80}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    Restart();
    cEnemyObjectBase& piece = Make(c.id, 5, 5, 3.0f, 1.0f);
    DrawnFrame();
    ASSERT_NE(FindDraw(c.sx, c.sy), nullptr);
    piece.Shatter();  // what a robot does once it has used a fragile piece
    const int state = piece.State;
    DrawnFrame();
    EXPECT_EQ(FindDraw(c.sx, c.sy), nullptr);
    // Neither a click nor a drag changes the broken piece's state or position.
    Click(Centre(5), Centre(5), 3);
    Drag(Centre(5), Centre(5), Centre(7), Centre(7));
    EXPECT_EQ(piece.State, state);
    EXPECT_EQ(piece.Position.x, Centre(5));
  }
}

TEST_F(PuzzlePieces, HintsShowWhileHoveredAndNotHeldAndHaveGlyphsInTheHintFont) {
  auto recorder = std::make_unique<HintFont>();
  HintFont& font = *recorder;
  // The recorder replaces font 1 so hint text is captured. It is reset before the shipped font is
  // checked.
  g_Fonts[1] = std::move(recorder);
  std::vector<std::u16string> hints;
  const int ids[] = {kIdGear, kIdRoboBase, kIdBomb, kIdTouchBrake, kIdWarp, kIdBelt, kIdBoundFloor, kIdSpikedBall,
                     kIdAttribute};
  for (const int id : ids) {
    SCOPED_TRACE(id);
    Restart();
    cEnemyObjectBase& piece = Make(id, 5, 5);
    font.drawn.clear();
    // Hovering 10 pixels inside the box gives exactly one hint, drawn 40 pixels right of and 15
    // above the piece's drawn position.
    DrawnFrame(Centre(5) + 10, Centre(5) + 10);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].x, int(piece.DrawPosition.x) + 40);
    EXPECT_EQ(font.drawn[0].y, int(piece.DrawPosition.y) - 15);
    hints.push_back(font.drawn[0].text);
    font.drawn.clear();
    DrawnFrame(Centre(5) + 45, Centre(5));  // outside the box
    EXPECT_TRUE(font.drawn.empty());
  }
  // Held: no hint.
  Restart();
  cEnemyObjectBase& bomb = Make(kIdBomb, 5, 5, 2.0f);
  // Frame 1 presses over the bomb and frame 2 holds it. While held, it shows no hint.
  Frame(Centre(5), Centre(5), 1);
  font.drawn.clear();
  Frame(Centre(5), Centre(5), 2);
  EXPECT_EQ(bomb.Held, 1);
  EXPECT_TRUE(font.drawn.empty());
  g_Fonts[1].reset();

  const std::string path = std::string(QUILLMOOR_GAME_DATA) + "/font_shortm.lfw";
  // The shipped hint font is loaded from the game data. Every collected hint character except
  // newline must have a glyph in it.
  auto shipped = LoadSpriteFont(std::u16string(path.begin(), path.end()).c_str());
  ASSERT_NE(shipped, nullptr);
  for (const std::u16string& hint : hints)
    for (const char16_t c : hint)
      if (c != u'\n') {
        EXPECT_NE(shipped->FindGlyph(c), nullptr) << "U+" << std::hex << int(c);
      }
}

}  // namespace
