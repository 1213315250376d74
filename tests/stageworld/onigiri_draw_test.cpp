// What onigiri, Ottilie and the coin queue: the sprite by state with its priority and colour, the hop
// offset, Ottilie's three pictures, and the coin's glint frames.
#include <gtest/gtest.h>

#include "engine/image_slots.h"
#include "gameflow/puzzle_scene_fixture.h"
#include "stageworld/objects/Coin.h"

namespace {

// Each test queues one object's draw into the global draw queue and checks the sprite command it
// leaves.
class OnigiriDraw : public PuzzleSceneTest {
 protected:
  // Places object `id` at the centre of an 80-pixel cell; column 7 gives x 600. It reads the
  // list's last object, so the new one must be appended at the end.
  static cEnemyObjectBase& Make(int id, int column, int row) {
    cCharacterManagerObj.CreateObject(id, CreationValues{}, column * 80.0f + 40.0f, row * 80.0f + 40.0f);
    return *cCharacterManagerObj.StageObjects.back();
  }
  // The one command of the object sheet queued by a draw, or null when there is not exactly one.
  static const stDrawCommand* OnlySprite() {
    const stDrawCommand* found = nullptr;
    for (const stDrawCommand& c : g_DrawQueue) {
      // Only whole-image commands of the object sheet count; shadows or other commands are passed
      // over.
      if (c.Type != kDrawWholeImage || c.ImageSet != &g_ImageSets[kObjectSheetSet]) continue;
      // A second match makes the result null, so a draw that queues the sprite twice fails.
      if (found) return nullptr;
      found = &c;
    }
    return found;
  }
};

TEST_F(OnigiriDraw, OnigiriByState) {
  struct Case {
    int state;
    bool drawn;
    uint16_t priority;
    uint32_t color;
  };
  // Key 12: the draw order the carrying robot gives its third onigiri.
  const Case kCases[] = {{0, true, 39757 - 12, 0xFF404040}, {1, true, 39757 - 12, 0xFF404040},
                         {2, true, 39757 - 12, 0xFF404040}, {3, false, 0, 0},
                         {4, true, 39757, 0xFF0C0C0C}};
  cEnemyObjectBase& onigiri = Make(6, 7, 7);
  // Key 12.7 is read as 12, giving priority 39757 - 12 in states 0 to 2; state 4 keeps 39757.
  onigiri.KindFloats[2] = 12.7f;
  // Fractional positions: 300.9 becomes 300 before the half size 40 is taken off, giving x 260.
  onigiri.DrawPosition = {300.9f, 200.9f};
  onigiri.DrawOffsetY = -7.5f;
  for (const Case& c : kCases) {
    onigiri.State = c.state;
    g_DrawQueue.clear();
    onigiri.DrawSelf();
    const stDrawCommand* sprite = OnlySprite();
    if (!c.drawn) {
      // State 3 queues nothing at all, not only no sprite.
      EXPECT_TRUE(g_DrawQueue.empty()) << "state " << c.state;
      continue;
    }
    ASSERT_NE(sprite, nullptr) << "state " << c.state;
    EXPECT_EQ(sprite->Image.Source.x, 0);
    EXPECT_EQ(sprite->Image.Source.y, 240);
    EXPECT_EQ(sprite->Priority, c.priority) << "state " << c.state;
    EXPECT_EQ(sprite->Color, c.color) << "state " << c.state;
    EXPECT_FLOAT_EQ(sprite->Image.Destination.x, 260.0f);
    EXPECT_FLOAT_EQ(sprite->Image.Destination.y, 200.0f - 40.0f - 7.5f) << "whole pixels, then the hop";
  }
}

TEST_F(OnigiriDraw, OttiliesThreePictures) {
  struct Case {
    int state;
    float sourceX;
    uint32_t color;
  };
  // States 0 to 2 step the source by the sprite width 82: 560, 642, 724. State 4 reuses the first
  // picture with a darker colour.
  const Case kCases[] = {{0, 560, 0xFF404040}, {1, 642, 0xFF404040}, {2, 724, 0xFF404040}, {4, 560, 0xFF141414}};
  cEnemyObjectBase& ottilie = Make(7, 3, 3);
  for (const Case& c : kCases) {
    ottilie.State = c.state;
    g_DrawQueue.clear();
    ottilie.DrawSelf();
    const stDrawCommand* sprite = OnlySprite();
    ASSERT_NE(sprite, nullptr) << "state " << c.state;
    EXPECT_EQ(sprite->Image.Source.x, c.sourceX) << "state " << c.state;
    EXPECT_EQ(sprite->Image.Source.w, 82);
    EXPECT_EQ(sprite->Image.Source.h, 83);
    EXPECT_EQ(sprite->Color, c.color) << "state " << c.state;
    EXPECT_EQ(sprite->Priority, 39767);
  }
}

TEST_F(OnigiriDraw, CoinGlintFrames) {
  CharacterManager& world = cCharacterManagerObj;
  // The spawn writes the coin at the current cursor, so the cursor is read before spawning.
  const int cursor = world.CoinCursor;
  world.SpawnCoin(500, 500, 1, 0, 0);
  Coin& coin = world.CoinPool[size_t(cursor)];
  struct Case {
    uint8_t glint;
    int counter;
    float sourceX;
    uint8_t glintAfter;
  };
  // With the glint on, counters 7 and 20 pick frames 2 and 6 of the 34-pixel strip after 1441. At
  // 21 the draw falls back to 1441 and clears the glint; with the glint off, 1441 is used whatever
  // the counter.
  const Case kCases[] = {{1, 7, 1441 + 2 * 34, 1}, {1, 20, 1441 + 6 * 34, 1}, {1, 21, 1441, 0}, {0, 7, 1441, 0}};
  for (const Case& c : kCases) {
    // Facing holds the glint flag for a coin.
    coin.Facing = c.glint;
    coin.AnimationCounter = c.counter;
    g_DrawQueue.clear();
    coin.DrawSelf();
    const stDrawCommand* sprite = OnlySprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Image.Source.x, c.sourceX) << "counter " << c.counter;
    EXPECT_EQ(coin.Facing, c.glintAfter) << "counter " << c.counter;
  }
}

}  // namespace
