// The player in the stage world: experience and level-ups, the bound action, hits, and standing on
// surfaces. The record itself, with its start values and resets, is records/player.cpp.
#include "records/player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/input.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/object_defeat.h"
#include "stageworld/stage_play_state.h"

namespace {

constexpr int kActionCooldown = 6;
constexpr int kActionFrames = 27;

}  // namespace

void cPlayer::GainExperience(unsigned value) {
  // Unsigned addition wraps; the total saturates instead.
  Experience = value > std::numeric_limits<unsigned>::max() - Experience ? std::numeric_limits<unsigned>::max()
                                                                         : Experience + value;
  LastGains[LastGainIndex] = static_cast<int>(value);
  LastGainIndex = (LastGainIndex + 1) % 10;
  if (Experience < NextLevel) return;
  cCharacterManagerObj.CreateEffect(PositionX, PositionY, kEffect204LevelUpLabel, 0, 0, 0, 255, 0, 1.0f, 0, 0);
  if (Level < std::numeric_limits<int>::max()) Level += 1;
  const double f = HitPoints * 0.02 + 5.0;
  // The double-to-int conversions saturate: repeated level-ups must not reach an undefined cast.
  MaxHitPoints = TruncateToInt(MaxHitPoints + f);
  HitPoints = TruncateToInt(f + HitPoints);
  Power = Power * 0.02f + 3.0f + Power + (Level >= 20 ? 0.4f : 0.0f);
  NextLevel = TruncateToUnsigned((Level * 10.0 + NextLevel * 0.2) * 0.5 + NextLevel);
}

void cPlayer::ButtonAction() {
  if (ButtonPressed(kButtonIndexMagic) && ActionRunning == 0) {
    ActionCounter = 0;
    // The action sound is never loaded: the bound action is stored but nothing invokes it.
    if (g_CooldownTimers[kActionCooldown] <= 0) g_CooldownTimers[kActionCooldown] += 3;
    ActionRunning = 1;
  }
  if (ActionRunning == 0) return;
  ActionCounter += 1;
  if (ActionCounter == 1) Pose = 27;
  if (ActionCounter >= kActionFrames) {
    MotionFlags &= 1;
    ActionRunning = ActionCounter = 0;
    Scale = 1.0f;
    ActionValues[0] = ActionValues[1] = 0.0f;
  }
}

void cPlayer::TakeDamage(int amount) {
  if (InvulnerableFrames > 0 || g_StagePlayState.DefeatFlag || StageHits.SecondStopFlag ||
      ExtraInvulnerableFrames > 0 || g_StagePlaySubState != kStageEdit) {
    return;
  }
  VelocityX = VelocityY = 0.0f;
  MotionFlags = (MotionFlags & 1) + 0x10;
  SafePositionX = PositionX;
  SafePositionY = PositionY;
  ActionRunning = ActionCounter = Pose = 0;
  Scale = 1.0f;
  g_SlowMotionCounter = 0;
  g_FreezeFrames = 0;
  StageHits.FlagByte = 0;
  StartScreenShake(5.0f, 10, 0);
  StageHits.DamageCounter += 1;
  cCharacterManagerObj.CreateEffect(PositionX - 17.0f, PositionY, kEffect201DamageNumber, static_cast<float>(amount) * 0.1f,
                                    0, 2, 255, 0, 1.0f, 0.0f, 0);
  // The damage sound slot has no sound loaded in this game, so nothing plays.
  HitPoints = static_cast<int>(std::clamp<int64_t>(int64_t{HitPoints} - amount, 0, std::numeric_limits<int>::max()));
  SpawnHitBurst(PositionX, PositionY);
  Hurt = 1;
  InvulnerableFrames = InvulnerabilityLength;
  if (HitPoints > 0) return;
  MotionFlags = (MotionFlags & 1) + 0x52;
  const int* lives = SlotValue(g_SaveData.Lives, g_SaveData.CurrentSlot);
  if (lives && *lives >= 1) g_StagePlayState.DefeatFlag = 1;
  ActionValues[0] = ActionValues[1] = 0.0f;
}

int cPlayer::StandOnSurface(float y) {
  ActionValues[0] = ActionValues[1] + 3.0f;
  ActionValues[1] = 0.0f;
  if (VelocityY < 0.0f) VelocityY = 0.0f;
  SafePositionY = y + 1.0f;
  BoxTop = SafePositionY - static_cast<float>(HalfHeight);
  BoxBottom = SafePositionY + static_cast<float>(HalfHeight);
  return TruncateToInt(ActionValues[0]);
}
