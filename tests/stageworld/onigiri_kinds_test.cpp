// Onigiri, Ottilie and the pooled coin: the delivered onigiri's hop and flight to the last Ottilie with one
// shared pick-up sound, the sparkle of the onigiri left after a failed run, Ottilie's return to waiting,
// and the coin's pay-out against the player record.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "records/player.h"
#include "records/save_data.h"
#include "stage_world_fixture.h"
#include "stageworld/objects/Onigiri.h"
#include "stageworld/objects/Ottilie.h"
#include "stageworld/stage_sounds.h"
#include "support/effect_sound_log.h"
#include "world_step.h"

namespace {

using OnigiriTest = PlayerStageWorldTest;

// Delivered as the robot leaves them: state 2, frame timer 0, carried along the robot's trail.
Onigiri& Deliver(cEnemyObjectBase& object) {
  // Only valid for objects that really are Onigiri; every caller here passes one made with kind 6.
  // State 2 and a zeroed FrameTimer start the delivered phase that the tests then step through.
  auto& onigiri = static_cast<Onigiri&>(object);
  onigiri.State = 2;
  onigiri.FrameTimer = 0;
  return onigiri;
}

TEST_F(OnigiriTest, DeliveredOnigiriHopToTheLastOttilieAndVanishWithOnePickUpSound) {
  EffectSoundLog sounds;
  sounds.Load(&g_SeHpRecover, "hpkaihuku");
  // Two Ottilie stand in different cells. The flight must pass the first one and end at the
  // second.
  const cEnemyObjectBase& touched = MakeAtCell(7, 2, 2);
  const cEnemyObjectBase& last = MakeAtCell(15, 8, 6);  // the later one in the list gets them
  std::vector<Onigiri*> onigiri;
  // All three onigiri share one cell, so they land in the same frame. That is what puts the shared
  // pick-up sound to the test.
  for (int k = 0; k < 3; ++k) onigiri.push_back(&Deliver(MakeAtCell(6, 3, 2)));

  float highest = 0.0f;
  int frames = 0;
  // The loop stops once the first onigiri leaves state 2. The 400-frame cap turns an onigiri that
  // never lands into the ASSERT below instead of a hang.
  while (onigiri[0]->State == 2 && frames < 400) {
    StepWorld();
    ++frames;
    highest = std::min(highest, onigiri[0]->DrawOffsetY);
    EXPECT_LE(onigiri[0]->DrawOffsetY, 0.0f);
  }
  ASSERT_LT(frames, 400) << "the onigiri never landed by Ottilie";
  EXPECT_LT(highest, -60.0f) << "one hop, up about 80 pixels";
  // Each of the three must end in state 3 within 4 pixels of the last Ottilie's drawn position.
  for (const Onigiri* o : onigiri) {
    EXPECT_EQ(o->State, 3);
    EXPECT_LE(std::fabs(o->Position.x - last.DrawPosition.x), 4.0f);
    EXPECT_LE(std::fabs(o->Position.y - last.DrawPosition.y), 4.0f);
  }
  // A gap of more than 100 pixels from the touched Ottilie shows the flight did not stop there.
  EXPECT_GT(std::fabs(onigiri[0]->Position.x - touched.DrawPosition.x), 100.0f);
  EXPECT_EQ(CountEffects(36), 36);
  EXPECT_EQ(sounds.Count("hpkaihuku"), 1) << "arrivals of one frame share the sound";

  // A later arrival, once the shared cooldown has run out, plays it again.
  for (int i = 0; i < 3; ++i) StepWorld();
  // This onigiri is delivered alone after the first batch has landed. Its 200-step cap again keeps
  // a stuck onigiri from hanging the test.
  Onigiri& late = Deliver(MakeAtCell(6, 7, 6));
  for (int i = 0; i < 200 && late.State == 2; ++i) StepWorld();
  EXPECT_EQ(late.State, 3);
  EXPECT_EQ(sounds.Count("hpkaihuku"), 2);
}

TEST_F(OnigiriTest, OnigiriLeftAfterAFailedRunSparkleEvery120Frames) {
  struct Case {
    int state;
    uint8_t runFinished;
    int subStateTimer;
    int sparkles;
  };
  // Sparkles come only in state 0 with RunFinished set, when SubStateTimer is a non-negative
  // multiple of 120. So 0, 120 and 240 sparkle, while 119 and -1 do not.
  const Case kCases[] = {
      {0, 1, 0, 1}, {0, 1, 120, 1}, {0, 1, 240, 1}, {0, 1, 119, 0}, {0, 1, -1, 0},
      {0, 0, 120, 0},  // the run has not failed
      {1, 1, 120, 0},  // carried
      {4, 1, 120, 0},  // burnt
  };
  for (const Case& c : kCases) {
    // The per-case count relies on this reset, so effects from earlier cases do not add up.
    ResetStageWorld();
    cEnemyObjectBase& onigiri = MakeAtCell(6, 4, 4);
    onigiri.State = c.state;
    g_StagePlayState.RunFinished = c.runFinished;
    g_StagePlayState.SubStateTimer = c.subStateTimer;
    // A single Update per case, so the count of kind 71 can only be 0 or 1.
    onigiri.Update();
    EXPECT_EQ(CountEffects(71), c.sparkles) << "state " << c.state << " timer " << c.subStateTimer;
  }
}

TEST_F(OnigiriTest, OttilieWaitsAgain600FramesAfterADeliveryThatDidNotClear) {
  cEnemyObjectBase& ottilie = MakeAtCell(7, 5, 5);
  ottilie.State = 1;
  ottilie.AnimationCounter = 0;  // as the robot leaves it at the delivery
  int frames = 0;
  // DrawAnimated is the only thing that advances Ottilie here. Each call is one frame, and state 1
  // must last exactly 600 calls before it turns back to 0.
  while (ottilie.State == 1 && frames < 1000) {
    ottilie.DrawAnimated();
    ++frames;
  }
  EXPECT_EQ(frames, 600);
  EXPECT_EQ(ottilie.State, 0);

  ottilie.State = 2;  // all delivered: she keeps that picture
  // These 700 calls run past the 600-frame wait, showing that state 2 has no timeout.
  for (int i = 0; i < 700; ++i) ottilie.DrawAnimated();
  EXPECT_EQ(ottilie.State, 2);
}

class CoinTest : public OnigiriTest {
 protected:
  // The player record's 26 x 48 box centred at (x, y).
  static void PlacePlayer(float x, float y) {
    // Centre and box edges are set together so they agree. At (500, 500) the box spans x 487 to
    // 513 and y 476 to 524.
    cPlayer& p = g_Player;
    p.PositionX = x;
    p.PositionY = y;
    p.BoxLeft = x - 13;
    p.BoxRight = x + 13;
    p.BoxTop = y - 24;
    p.BoxBottom = y + 24;
  }
  static Coin& SpawnedCoin(float x, float y, int type) {
    CharacterManager& world = cCharacterManagerObj;
    // The cursor is read before SpawnCoin, so the returned reference is the pool slot this spawn
    // filled, provided the spawn writes at the cursor.
    const int cursor = world.CoinCursor;
    world.SpawnCoin(x, y, type, 0.0f, 0.0f);
    return world.CoinPool[size_t(cursor)];
  }
};

TEST_F(CoinTest, ACoinPaysFromItsTenthFrameAndGoesBackToThePool) {
  PlacePlayer(500, 500);
  Coin& coin = SpawnedCoin(500, 500, 1);
  // On frames 1 to 9 the coin overlaps the player, yet it stays active and pays nothing.
  for (int frame = 1; frame < 10; ++frame) {
    StepWorld();
    ASSERT_EQ(coin.Active, 1) << "frame " << frame;
  }
  EXPECT_EQ(g_SaveData.WorkingGems, 0);
  // The tenth step pays one gem, frees the pool slot (Active 0, FrameTimer 0) and adds to
  // GemsEarned for the current slot.
  StepWorld();
  EXPECT_EQ(coin.Active, 0);
  EXPECT_EQ(coin.FrameTimer, 0);
  EXPECT_EQ(g_SaveData.WorkingGems, 1);
  EXPECT_EQ(g_SaveData.GemsEarned[g_SaveData.CurrentSlot], 1);
  EXPECT_EQ(CountEffects(101), 10);
}

TEST_F(CoinTest, GainCapAndTouchingEdges) {
  struct Case {
    const char* name;
    float gap;  // between the coin's left edge (box half 18) and the player's right edge
    int stageLevel, gemsBefore;
    int gemsAfter, earned;
  };
  // The player's right edge is 513 and the coin's centre is 513 + 18 + gap, so its left edge is
  // 513 + gap. Gap 0 touches and pays, 1 misses, and -5 overlaps. Stage level 10 makes the gain 3.
  // WorkingGems stops at 99,999 (99,998 + 3 gives 99,999), while GemsEarned takes the full gain.
  const Case kCases[] = {
      {"edges meet", 0, 0, 0, 1, 1},
      {"one pixel apart", 1, 0, 0, 0, 0},
      {"stage level 10 gives 3", -5, 10, 0, 3, 3},
      {"capped at 99,999, earned not", -5, 0, 99999, 99999, 1},
      {"just under the cap", -5, 10, 99998, 99999, 3},
  };
  for (const Case& c : kCases) {
    ResetSaveState();
    ResetStageWorld();
    g_StagePlayState.StageLevel = c.stageLevel;
    g_SaveData.WorkingGems = c.gemsBefore;
    PlacePlayer(500, 500);
    Coin& coin = SpawnedCoin(500 + 13 + 18 + c.gap, 500, 1);
    // Starting from FrameTimer 9, one Interact call reaches the paying frame, as the tenth step
    // does above.
    coin.FrameTimer = 9;
    coin.Interact();
    EXPECT_EQ(g_SaveData.WorkingGems, c.gemsAfter) << c.name;
    EXPECT_EQ(g_SaveData.GemsEarned[g_SaveData.CurrentSlot], c.earned) << c.name;
  }
}

TEST_F(CoinTest, OnlyAMovingCoinMovesAndCollides) {
  PlacePlayer(1500, 900);
  Coin& moving = SpawnedCoin(300, 300, 0);
  moving.ParameterA = 16384;  // down
  moving.Speed = 3;
  Coin& resting = SpawnedCoin(600, 300, 1);
  resting.Speed = 3;
  StepWorld();
  // One step at speed 3 moves the type-0 coin 3 pixels down. The type-1 coin keeps its place at
  // the same speed.
  EXPECT_FLOAT_EQ(moving.Position.y, 303.0f);
  // These sums check both flags at once: 0 for the moving coin, 2 for the resting one.
  EXPECT_EQ(moving.IgnoresSolidObjects + moving.Inert, 0);
  EXPECT_FLOAT_EQ(resting.Position.y, 300.0f);
  EXPECT_EQ(resting.IgnoresSolidObjects + resting.Inert, 2);
}

TEST_F(CoinTest, AHomingCoinTurnsTowardThePlayerWithASparkTrailOnEvenFrames) {
  PlacePlayer(800, 300);
  Coin& coin = SpawnedCoin(300, 300, 2);
  // The coin starts heading down, at right angles to the player, who is level with it to the
  // right.
  coin.ParameterA = 16384;
  for (int frame = 1; frame <= 4; ++frame) StepWorld();
  EXPECT_EQ(coin.ParameterA, 0.0f) << "the player lies straight to the right";
  // Four steps give two sparks of kind 29, one on each even frame.
  EXPECT_EQ(CountEffects(29), 2);
}

// Every character of the two hints is rasterised into the demo fonts.
TEST(OnigiriHints, EveryHintCharacterIsInTheFonts) {
  // The charset is read as raw bytes and decoded from UTF-8 by hand into a set of code points.
  std::ifstream file(QUILLMOOR_STAGE_SOURCES "/../fonts/charset.txt", std::ios::binary);
  ASSERT_TRUE(file);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  std::set<char32_t> charset;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte gives the sequence length: below 0x80 it is 1, below 0xE0 it is 2, below 0xF0
    // it is 3, else 4.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. For
    // example, C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The bound on i + k stops a sequence cut short at the end of the file from reading past the
    // buffer.
    for (int k = 1; k < length && i + size_t(k) < bytes.size(); ++k) point = point << 6 | (bytes[i + size_t(k)] & 0x3F);
    charset.insert(point);
    i += size_t(length);
  }
  for (const char16_t* text : {kOnigiriHint, kOttilieHint}) {
    for (const char16_t* c = text; *c; ++c) {
      // Newlines and printable ASCII are skipped; only the other characters are looked up in the
      // charset.
      if (*c == u'\n' || (*c >= 0x20 && *c < 0x7F)) continue;
      EXPECT_TRUE(charset.count(*c)) << "U+" << std::hex << uint32_t(*c);
    }
  }
}

}  // namespace
