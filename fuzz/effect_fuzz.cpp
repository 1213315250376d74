// libFuzzer target: effect spawns as scripts may make them (any kind, NaN, infinities, huge values). The
// input is a run of 44-byte CreateEffect tuples; each spawned record is stepped for 300 frames, its sprites
// queued and the queue sorted every frame.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "shell/game_hooks.h"
#include "stageworld/character_manager.h"

namespace {

constexpr size_t kTupleBytes = 44;
constexpr size_t kMaxTuples = 64;
constexpr int kFrames = 300;

template <typename T>
T Take(const uint8_t*& p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  p += sizeof value;
  return value;
}

void SetUpOnce() {
  g_ImageSetCount = 138;
  InitImageSets();
  // Queued sprites need only a set that holds a handle; nothing is executed.
  for (int slot : {kPortraitGearSet, kObjectSheetSet, kMainSet, kStageSelectSet, kStageClearSet, kStageClearEffectSet,
                   kStageAddEffectSet, kAddEffectSet, kUnfilledEffectSet})
    g_ImageSets[slot].Handles = {1};
}

}  // namespace

// The globals kept outside a record get their start values, as at the game's start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetProgramStartValues(ProgramStart::kHarness);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SetUpOnce(), true);
  (void)ready;
  ResetStageWorld();
  ResetDrawQueueState();
  SeedRandom(1);
  const size_t tuples = size / kTupleBytes < kMaxTuples ? size / kTupleBytes : kMaxTuples;
  const uint8_t* p = data;
  for (size_t i = 0; i < tuples; ++i) {
    const float x = Take<float>(p), y = Take<float>(p);
    const int kind = Take<int32_t>(p);
    const float speed = Take<float>(p);
    const int angle = Take<int32_t>(p), subKind = Take<int32_t>(p), alpha = Take<int32_t>(p);
    const int alphaStep = Take<int32_t>(p);
    const float scaleX = Take<float>(p), scaleY = Take<float>(p);
    const int parameter = Take<int32_t>(p);
    cCharacterManagerObj.CreateEffect(x, y, kind, speed, angle, subKind, alpha, alphaStep, scaleX, scaleY, parameter);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    g_DrawQueue.clear();
    RunEffects();
    SortDrawQueue();
  }
  return 0;
}
