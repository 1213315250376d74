// A clean object world and draw queue for effect tests: the image slots the effect kinds draw from hold a
// placeholder handle (queued sprites need only a set with a handle), and the generators are seeded.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stage_world_fixture.h"

inline int SlotOf(const stDrawCommand& command) {
  return command.ImageSet ? static_cast<int>(command.ImageSet - g_ImageSets.data()) : -1;
}

inline void PrintTo(const stDrawCommand& c, std::ostream* os) {
  const WholeImageBody& b = c.Image;
  *os << "set " << SlotOf(c) << " src (" << b.Source.x << ", "
      << b.Source.y << ", " << b.Source.w << ", " << b.Source.h << ") dst (" << b.Destination.x << ", "
      << b.Destination.y << ", " << b.Destination.w << ", " << b.Destination.h << ") rot " << b.Angle << " colour 0x"
      << std::hex << c.Color << std::dec << " priority " << c.Priority;
}

class EffectTest : public StageWorldTest {
 protected:
  static constexpr int kFilledSlots[] = {kPortraitGearSet, kObjectSheetSet,      kMainSet,           kStageSelectSet,
                                         kStageClearSet,   kStageClearEffectSet, kStageAddEffectSet, kAddEffectSet};
  void SetUp() override {
    StageWorldTest::SetUp();
    ResetDrawQueueState();
    ConstructPlayerGlobal();
    g_ImageSetCount = 138;
    InitImageSets();
    for (int slot : kFilledSlots) g_ImageSets[slot].Handles = {1};
    SeedRandom(20261214);
  }
  void TearDown() override {
    for (int slot : kFilledSlots) g_ImageSets[slot].Handles.clear();
    ResetDrawQueueState();
    StageWorldTest::TearDown();
  }

  // Spawns through the object world and returns the record it filled.
  static cEffectRecord& Spawn(int kind, float x = 500, float y = 400, float speed = 0, int angle = 0, int subKind = 0,
                              int alpha = 255, int alphaStep = 0, int parameter = 0) {
    CharacterManager& world = cCharacterManagerObj;
    const int cursor = world.CreateEffect(x, y, kind, speed, angle, subKind, alpha, alphaStep, 1.0f, 0.0f, parameter);
    return world.MainEffects[static_cast<size_t>((cursor + world.EffectRingSize - 1) % world.EffectRingSize)];
  }
  // One frame of one record, with the queue holding only what that frame drew.
  static void Step(cEffectRecord& record) {
    g_DrawQueue.clear();
    record.UpdateAndDraw();
  }
  // Steps until the record dies (kind 0) or `limit` frames have passed; returns the age it reached.
  static int StepToEnd(cEffectRecord& record, int limit = 2000) {
    for (int i = 0; i < limit && record.Kind != 0; ++i) Step(record);
    return record.Age;
  }
};
