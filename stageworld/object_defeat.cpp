// Defeat of stage objects: the standard and the big defeat sequence, the respawn, damage, and the hit
// burst that marks a spike's hit on the player. Every effect goes through CharacterManager::CreateEffect;
// random draws are RandomU32 shifted right by one.
#include "stageworld/object_defeat.h"

#include <algorithm>

#include "engine/angles_random.h"
#include "records/player.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/object_factory.h"

namespace {

// Defeat calls FinalBurst, which sets RemovalFlag, on every call from the 31st on; a damage-5
// defeat has already set the flag on the first call.
constexpr int kDefeatRemovalFrame = 31;
// DefeatAndRespawn stores this in FrameTimer; while FrameTimer is not above 0, a further
// DefeatAndRespawn makes no standard burst.
constexpr int kRespawnWait = -420;
// InWidenedView widens each side of g_ViewBounds (left, right, top, bottom) by this much: with a
// left bound of 0, x = -120 passes and x = -121 does not.
constexpr float kViewMargin = 120.0f;

// Shifting out the top bit leaves 0..2^31-1, so every draw also fits a nonnegative int.
uint32_t R() {
  return RandomU32() >> 1;
}

// Gives 0..65536 inclusive in 16-bit turns, which is 65537 possible values.
int RandomAngle() {
  return static_cast<int>(R() % 65537u);
}

void Effect(float x, float y, int kind, float speed, int angle, int subKind, int alpha, int alphaStep, float scaleX,
            float scaleY = 0.0f) {
  cCharacterManagerObj.CreateEffect(x, y, kind, speed, angle, subKind, alpha, alphaStep, scaleX, scaleY, 0);
}

// The six effects 109 of a damage-5 defeat and the id-421 spawn, which makes nothing.
void DamageFiveBurst(const cEnemyObjectBase& o) {
  // 10922 is about a sixth of 65536, so the six ripples leave at 49152, 60074, 70996 and so on, a
  // sixth of a turn apart; the later angles pass 65536 without being reduced.
  for (int k = 0; k < 6; ++k) {
    Effect(o.DrawPosition.x, o.DrawPosition.y, kEffect109TallRipple, 3.0f, 49152 + k * 10922, 0, 255, 0, 1.0f);
  }
  CreationValues none;
  // CreateObject adds g_MapOrigin back, so subtracting it here passes the draw position in map
  // coordinates.
  cCharacterManagerObj.CreateObject(kMapIdEmptyDrop421, none, o.DrawPosition.x - g_MapOrigin[0],
                                    o.DrawPosition.y - g_MapOrigin[1]);
}

bool InWidenedView(const Vec2f& p) {
  return p.x >= g_ViewBounds[0] - kViewMargin && p.x <= g_ViewBounds[1] + kViewMargin &&
         p.y >= g_ViewBounds[2] - kViewMargin && p.y <= g_ViewBounds[3] + kViewMargin;
}

// Coins 32 px above the draw position, then the dropped objects 34 px above it.
void DropRewards(const cEnemyObjectBase& o) {
  // DropCounts[0..2] are coin counts by coin type; DropCounts[3..5] are object counts for
  // kDropIds, in the same order.
  for (int type = 0; type < 3; ++type) {
    for (int i = 0; i < o.DropCounts[type]; ++i) {
      const float vx = static_cast<float>(R() % 20000u) / 10000.0f - 1.0f;  // [-1, 1)
      // y grows downward (a landing puts Position.y above the floor top), so -6 starts the coin
      // moving upward.
      cCharacterManagerObj.SpawnCoin(o.DrawPosition.x, o.DrawPosition.y - 32.0f, type, vx, -6.0f);
    }
  }
  static constexpr int kDropIds[3] = {kMapIdOnigiriDrop, kMapIdEmptyDrop431, kMapIdOttilieDrop};
  CreationValues values;
  values.parameterA = -4.0f;
  // kindFloat5 >= 1 makes CopyCreationValues set Active, and a ParameterA of -4 fails
  // CreateObject's movable test.
  values.kindFloat5 = 1.0f;
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < o.DropCounts[3 + k]; ++i) {
      cCharacterManagerObj.CreateObject(kDropIds[k], values, o.DrawPosition.x - g_MapOrigin[0],
                                        o.DrawPosition.y - 34.0f - g_MapOrigin[1]);
    }
  }
}

void FinalBurst(cEnemyObjectBase& o) {
  if (o.DefeatStyle == 0) {
    for (int i = 0; i < 6; ++i) {
      // Speeds of 12..19.
      const float speed = static_cast<float>((R() & 7u) + 12u);
      Effect(o.Position.x, o.Position.y, kEffect127GreyCell, speed, RandomAngle(), 1, 240, -25, 1.0f);
    }
    Effect(o.DrawPosition.x, o.DrawPosition.y, kEffect123GrowingPuff, 0.0f, 0, 3, 100, -5, 0.1f, 0.05f);
  } else if (o.DefeatStyle == 1) {
    Effect(o.DrawPosition.x, o.DrawPosition.y, kEffect56Smoke, 0.0f, 0, 0, 255, 0, 1.0f);
  }
  // This is set on every call once the frame is reached, so if the object is still there next
  // frame, the burst repeats.
  o.RemovalFlag = 1;
}

}  // namespace

StageHitState StageHits;

// Returns while ShakeFrames is above 0, so a hit during a shake neither restarts it nor replaces
// it.
void StartScreenShake(float strength, int frames, int angle) {
  if (StageHits.ShakeFrames > 0) return;
  StageHits.ShakeFrames = frames;
  StageHits.ShakeStrength = strength;
  StageHits.ShakeAngle = angle;
}

void ResetStageHits() {
  // Restores the default of every StageHitState field, including the hit counter and both flags.
  StageHits = StageHitState{};
}

void SpawnStandardBurst(float x, float y) {
  for (int i = 0; i < 6; ++i) {
    // The grey cells get speeds 3..6 and the defeat bursts 13..18; the two kinds alternate in
    // creation order.
    Effect(x, y, kEffect127GreyCell, static_cast<float>((R() & 3u) + 3u), RandomAngle(), 1, 240, -17, 1.5f);
    Effect(x, y, kEffect40DefeatBurst, static_cast<float>(R() % 6u + 13u), RandomAngle(), 2, 240, -25, 1.0f);
  }
  Effect(x, y, kEffect71Bloom, 0.0f, 0, 0, 255, 0, 1.0f);
}

void SpawnHitBurst(float x, float y) {
  Effect(x, y, kEffect70GrowingPuff, 0.0f, 0, 0, 255, 0, 1.0f);
  Effect(0.0f, 0.0f, kEffect110DangerFrame, 0.0f, 0, 0, 255, 0, 1.0f);
  // 5461 is about a twelfth of 65536, so k = 1..12 places rays at 5461, 10922, ... 65532, one
  // every twelfth of a turn.
  for (int k = 1; k <= 12; ++k) {
    Effect(x, y, kEffect52QuickTrail, 8.0f, 5461 * k, 0, 255, 0, 1.0f);
    Effect(x, y, kEffect57SheetParticle, 4.0f, 5461 * k, 0, 255, 0, 1.0f);
  }
}

void cEnemyObjectBase::Defeat() {
  // One call per frame; DefeatFrames counts the calls and selects both the first-frame work and
  // the removal frame.
  DefeatFrames += 1;
  // Clearing Solid each frame drops one of the three bits CollideWithOne reads; OneWay and Solid2
  // stay set, and a kind number below 5 still pushes.
  Solid = 0;
  FrameTimer = 0;
  if (DefeatFrames == 1) {
    // A negative ExperienceValue would wrap in the unsigned cast, so it gives 0 instead.
    g_Player.GainExperience(ExperienceValue > 0 ? static_cast<unsigned>(ExperienceValue) : 0u);
    if (LastHitDamage == 5) {
      DamageFiveBurst(*this);
      // The rest of the first frame still runs, so the standard burst and the drops still appear.
      RemovalFlag = 1;
    }
    // Reset before gravity is added, so the object falls 0.3 on the first frame and 0.3 faster on
    // each later one.
    VerticalSpeed = 0.0f;
    // The view test uses DrawPosition, while the burst appears at Position.
    if (InWidenedView(DrawPosition) && !QuietDefeat && !Dying) SpawnStandardBurst(Position.x, Position.y);
    DropRewards(*this);
  }
  if (DefeatFrames >= kDefeatRemovalFrame) FinalBurst(*this);
  VerticalSpeed += 0.3f;
  if (Dying) {
    Position.y += VerticalSpeed;
  } else {
    // Speed here is the value TakeDamage set to damage + 4: a 2-point killing hit slides the
    // object 6 px a frame along KnockBackAngle.
    Position.x += Cos16(KnockBackAngle) * Speed;
    Position.y += Sin16(KnockBackAngle) * Speed + VerticalSpeed;
  }
  // DrawPosition follows Position at once, with no collision pass in between.
  DrawPosition = Position;
}

void cEnemyObjectBase::DefeatAndRespawn() {
  if (LastHitDamage == 5) DamageFiveBurst(*this);
  if (FrameTimer > 0) SpawnStandardBurst(Position.x, Position.y);
  // HitPoints returns to MaxHitPoints, which can differ from the starting value: a MedalMaker
  // starts at 999 and comes back at 1.
  HitPoints = MaxHitPoints;
  FrameTimer = kRespawnWait;
  SetPosition(SpawnPoint.x, SpawnPoint.y);
  Speed = BaseSpeed;
  // State and Speed return to the HomeState and BaseSpeed copies that CopyCreationValues made at
  // creation.
  State = HomeState;
}

void cEnemyObjectBase::DefeatBig() {
  DefeatFrames += 1;
  Solid = 0;
  FrameTimer = 0;
  const float x = DrawPosition.x, y = DrawPosition.y;
  if (DefeatFrames == 1) {
    g_Player.GainExperience(ExperienceValue > 0 ? static_cast<unsigned>(ExperienceValue) : 0u);
    for (auto& object : cCharacterManagerObj.StageObjects) {
      // Every stage object with kind number 200 gets KindInts[4] cleared, once per big defeat.
      if (object->KindNumber == 200) object->KindInts[4] = 0;
    }
    if (!QuietDefeat) {
      for (int i = 0; i < 6; ++i) Effect(x, y, kEffect77BackRibbon, static_cast<float>(R() % 5u + 5u), RandomAngle(), 0, 255, 0, 1.0f);
      for (int i = 0; i < 24; ++i) {
        // 15 plus anything up to just under 13: R() % 10000 = 5000 gives 21.5.
        const float speed = 15.0f + 13.0f * static_cast<float>(R() % 10000u) / 10000.0f;
        Effect(x, y, kEffect127GreyCell, speed, RandomAngle(), static_cast<int>(R() & 3u), 200, -4, 1.0f);
      }
      // The ring's speed argument scales with the radius: a radius of 40 gives 20.
      Effect(x, y, kEffect64SpinningRing, Radius * 0.5f, 0, 10, 255, 0, 1.0f);
    }
    DropRewards(*this);
  }
  // RemovalFlag is set from the 11th call on; a DefeatStyle other than 0 or 1 gets no closing
  // effect.
  if (DefeatFrames > 10) {
    if (DefeatStyle == 0) Effect(x, y, kEffect71Bloom, 0.0f, 0, 0, 255, 0, 1.0f);
    if (DefeatStyle == 1) Effect(x, y, kEffect56Smoke, 0.0f, 0, 0, 255, 0, 1.0f);
    RemovalFlag = 1;
  }
  // In the usual 11-call run, this fires only on the 10th call.
  if (DefeatFrames % 10 == 0) SetColor(150, 100, 64);
  Speed = 0.0f;
  // The object falls 0.2 faster each frame until LandWithBounce sets Landed during the collision
  // below.
  if (!Landed) VerticalSpeed += 0.2f;
  UpdateBox();
  // CollideWithSolids returns at once for a Killable object whose HitPoints are 0 or below, so
  // only non-killable or still-living objects land on solids here.
  CollideWithSolids();
}

void cEnemyObjectBase::TakeDamage(float amount) {
  // Nothing happens during invulnerability, not even the damage number.
  if (InvulnerableFrames > 0) return;
  Effect(DrawPosition.x - 17.0f, DrawPosition.y, kEffect201DamageNumber, amount, 0, 0, 255, 0, 1.0f);
  // Truncated toward zero: 2.7 gives 2.
  LastDamage = TruncateToInt(amount);
  HitPoints -= amount;
  if (HitPoints > 0.0f) return;
  HitPoints = 0.0f;
  // Speed = amount + 4 is the knockback speed that Defeat then uses.
  Speed = amount + 4.0f;
  // Only hits of 3 or more stun: 3 gives 1 frame, 10 gives 5, and anything from 40 on gives the
  // cap of 20; smaller hits leave StunFrames unchanged.
  if (amount >= 3.0f) StunFrames = std::min(TruncateToInt(amount * 0.5f), 20);
  StartScreenShake(5.0f, 3, RandomAngle());
}
