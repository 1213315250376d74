// Drifting motes, petals, bubbles and beams: long-lived sprites that fade in and out slowly, from the
// effect sheet (slot 46) and the stage-select image (slot 39). One function per kind; the kind table names
// each by its number.
#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"
#include "stageworld/effects/effect_steps.h"
#include "stageworld/effects/sprite_kinds.h"
#include "stageworld/stage_play_state.h"

namespace {

constexpr SpriteRect kPuff{550, 317, 50, 50};
constexpr SpriteRect kPetal{1125, 575, 80, 80};

// Kinds 86 and 87 pick their heading (and 86 its size) by the alpha step, a variant 0..3 set by the
// spawner; any other value draws nothing while the record still moves and lives.
bool IsRisingVariant(const cEffectRecord& r) { return r.AlphaStep >= 0 && r.AlphaStep <= 3; }

void StartRising(cEffectRecord& r) {
  if (!IsRisingVariant(r)) return;
  r.Angle = r.AlphaStep % 2 == 0 ? 32768.0f : -16384.0f;
}

// The fade of kinds 116 to 118: in by 1 a frame up to age 170, then out by 2.
void PetalFade(cEffectRecord& r) { r.AddAlpha(r.Age <= 170 ? 1 : -2); }

void DrawPetal(cEffectRecord& r, uint16_t priority) {
  DrawEffectSprite(kAddEffectSet, kPetal, {r.X - 10, r.Y - 10, r.AuxA, r.AuxA}, 0, RecordAlphaColour(r), priority);
}

// Aux B := 1 when the record lies inside an active stage object of kind number 12 (kind 118 also when
// that object's parameter A is 1).
bool InsideKind12Object(cEffectRecord& r, bool parameterCounts) {
  r.AuxB = 0;
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    if (!object->Active || object->KindNumber != 12) continue;
    const ObjectBox& box = object->Box;
    const bool inBox = r.X > box.left && r.X < box.right && r.Y > box.top && r.Y < box.bottom;
    if (inBox || (parameterCounts && object->ParameterA == 1.0f)) r.AuxB = 1;
  }
  return r.AuxB == 1;
}

void FadeBlob(cEffectRecord& r, const SpriteRect& source) {
  if (r.Age == 1) r.Alpha = 150;
  Move(r);
  if (r.Age >= r.SubKindValue - 10) r.AddAlpha(-10);
  DrawEffectSprite(kAddEffectSet, source, Centred(r, r.HalfWidth), 0, RecordAlphaColour(r, 120, 120, 255));
  if (!(static_cast<float>(r.Age) < r.SubKindValue)) r.Kill();
}

}  // namespace

// Its colour and the lapse of its drift are read as the record holds them: only scripts spawn it.
void Kind53FallingLeaf(cEffectRecord& r) {
  if (r.Age == 1) {
    r.VerticalSpeed = static_cast<float>(Rand15() % 4 + 2);
    r.AuxA = static_cast<float>(Rand15() % 20 + 8);
    r.Alpha = 180;
  }
  TurnAngle(r, 700);
  r.Y += r.VerticalSpeed;
  r.X += Cos16(TurnOf(r.Angle));
  if (r.Alpha > 10) r.AddAlpha(-1);
  DrawEffectSprite(kAddEffectSet, {224, 98, 32, 32}, {r.X - 16, r.Y - 16, r.AuxA, r.AuxA}, TurnOf(r.Angle),
                   RecordColour(r));
}

void Kind73FallingPuff(cEffectRecord& r) {
  if (r.Age == 1) {
    r.HalfWidth = RandomInt(5, 12);
    r.Alpha = 180;
  }
  TurnSpin(r, -400);
  r.Y += r.Speed;
  r.AddAlpha(-10);
  DrawEffectSprite(kAddEffectSet, kPuff, Centred(r, r.HalfWidth), r.Spin, RecordAlphaColour(r));
  if (r.Alpha < 1) r.Kill();
}

namespace {

// Kinds 74, 75 and 76: fade in standing, drift while fading out, stand again, until the age reaches the
// spawn's angle argument, which serves as the life.
void DriftAndPulse(cEffectRecord& r, float dx, float dy) {
  if (r.Age == 1) {
    r.HalfWidth = RandomInt(5, 12);
    r.Alpha = 0;
  }
  TurnSpin(r, -400);
  r.X += dx * r.Speed;
  r.Y += dy * r.Speed;
  r.AddAlpha(r.Speed == 0 ? 8 : -8);
  if (r.Alpha >= 255) r.Speed = 1;
  if (r.Alpha <= 0) r.Speed = 0;
  DrawEffectSprite(kAddEffectSet, kPuff, Centred(r, r.HalfWidth), r.Spin, RecordAlphaColour(r));
  if (!(static_cast<float>(r.Age) < r.Angle)) r.Kill();
}

}  // namespace

void Kind74LeftDriftingPuff(cEffectRecord& r) { DriftAndPulse(r, -1, 0); }
void Kind75RightDriftingPuff(cEffectRecord& r) { DriftAndPulse(r, 1, 0); }
void Kind76RisingPuff(cEffectRecord& r) { DriftAndPulse(r, 0, -1); }

void Kind78Cloud(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 0;
  MoveAlong(r, 4);
  r.AddAlpha(r.Age < 16 ? 10 : -10);
  DrawEffectSprite(kAddEffectSet, {293, 262, 127, 91}, {r.X - 63, r.Y - 45, 127, 91}, 16384, RecordAlphaColour(r));
  EndAtLife(r, 30);
}

// The speed is the picture variant: column `speed` of the row at y 574 (0..19, across the sheet's 2,048
// pixels), or the picture at (0, 628) for 2. Any other value draws nothing.
void Kind79Arrow(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 0;
  MoveAlong(r, 6);
  r.Spin = TurnOf(r.Angle) == 16384 ? 32768 : 0;
  r.AddAlpha(r.Age < 16 ? 10 : -10);
  const int variant = IndexOf(r.Speed);
  if (variant >= 0 && variant < 20) {
    const SpriteRect source = variant == 2 ? SpriteRect{0, 628, 102, 54}
                                           : SpriteRect{static_cast<float>(102 * variant), 574, 102, 54};
    DrawEffectSprite(kAddEffectSet, source, {r.X - 51, r.Y - 27, 102, 54}, r.Spin, RecordAlphaColour(r));
  }
  EndAtLife(r, 30);
}

void Kind86RisingBubble(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 10;
    StartRising(r);
    if (IsRisingVariant(r)) r.SubKindValue = static_cast<float>(r.AlphaStep < 2 ? RandomInt(30, 43) : RandomInt(10, 27));
  }
  MoveAlong(r, 1.4f);
  r.AddAlpha(15);
  if (IsRisingVariant(r)) {
    const SpriteRect source = r.AlphaStep < 2 ? SpriteRect{1742, 364, 43, 43} : SpriteRect{1785, 364, 28, 28};
    const float size = r.SubKindValue;
    DrawImageEx(kStageSelectSet, source, {r.X, r.Y, size, size}, kEffectPriority, 0, 0, 0, RecordAlphaColour(r), 0);
  }
  if (r.X <= -60 || r.Y <= -60) r.Kill();
}

void Kind87RisingSpeck(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 100;
    StartRising(r);
    r.AuxB = static_cast<float>(RandomInt(0, 7));
    r.SubKindValue = static_cast<float>(RandomInt(3, 16));
  }
  MoveAlong(r, 2);
  r.AddAlpha(15);
  const int column = IndexOf(r.AuxB);
  if (IsRisingVariant(r) && column >= 0 && column <= 7) {
    const float size = r.SubKindValue;
    DrawImageEx(kStageSelectSet, {static_cast<float>(1614 + 16 * column), 364, 16, 16}, {r.X, r.Y, size, size},
                kEffectPriority, 0, 0, 0, RecordAlphaColour(r), 0);
  }
}

// Its speed (aux A) is read as the record holds it: only scripts spawn it.
void Kind98Firefly(cEffectRecord& r) {
  if (r.Age == 1) {
    RandomTint(r, 128, 256);
    r.Alpha = 0;
    r.SubKind = static_cast<uint16_t>(RandomInt(1, 2));
    r.AuxB = static_cast<float>(RandomInt(9, 26));
    r.AuxC = static_cast<float>(RandomInt(-600, 600));
  }
  MoveAlong(r, r.AuxA);
  const int a = r.Age;
  if (a <= 90 || (a >= 93 && a <= 160)) r.AddAlpha(1);
  else if (a == 91) r.Alpha = 230;
  else if (a == 92) r.Alpha = 80;
  else if (a == 161) r.Alpha = 250;
  else if (a == 162) r.Alpha = 140;
  else r.AddAlpha(-9);
  TurnSpin(r, IndexOf(r.AuxC));
  const SpriteRect source = r.SubKind == 1 ? SpriteRect{528, 0, 36, 36} : SpriteRect{33, 471, 19, 19};
  DrawEffectSprite(kAddEffectSet, source, CentredF(r, r.AuxB), r.Spin, RecordColour(r));
  EndAtLife(r, 183);
}

void Kind99Beam(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 90;
  r.Y += Sin16(TurnOf(r.Angle)) * r.Speed;
  r.AddAlpha(r.Age <= 15 ? 15 : -10);
  const float sx = static_cast<float>(919 + 80 * (r.Age / 4));
  DrawEffectSprite(kAddEffectSet, {sx, 944, 80, 80}, {r.X, r.Y, 4, 80}, r.Spin, RecordAlphaColour(r), 33265);
  EndAtLife(r, 40);
}

// Half the time (RandomInt(0, 1) = 0, drawn first) a band from the left edge, else one from the top.
void Kind111EdgeBand(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 0;
    if (RandomInt(0, 1) == 0) {
      r.X = 0;
      r.Y = static_cast<float>(RandomInt(0, 720));
    } else {
      r.X = static_cast<float>(RandomInt(0, 1100));
      r.Y = 150;
      r.Angle = 16384;
    }
  }
  if (r.Age > 0 && r.Age < 50) r.AddAlpha(1);
  if (r.Age >= 100 && r.Age <= 199) r.AddAlpha(-1);
  DrawEffectSprite(kAddEffectSet, {836, 9, 10, 14}, {r.X, r.Y, 1200, 42}, TurnOf(r.Angle),
                   RecordAlphaColour(r, 255, 40, 0), 42367);
  if (r.Age > 200) r.Kill();
}

// Falls from a random point along the top of the camera's view.
void Kind112Snowflake(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 50;
    r.X = static_cast<float>(RandomInt(0, 1100)) + g_CameraX;
    r.Y = g_CameraY - 50;
    r.Speed = RandomFloat(1, 3);
    r.AuxB = RandomFloat(12, 30);
  }
  TurnAngle(r, 200);
  r.X += Cos16(TurnOf(r.Angle));
  r.Y += r.Speed;
  if (r.Age > 449 && r.Age < 500) r.AddAlpha(-1);
  DrawEffectSprite(kAddEffectSet, {0, 0, 100, 100}, {r.X, r.Y, r.AuxB, r.AuxB}, TurnOf(r.Angle), RecordAlphaColour(r),
                   42367);
  if (r.Age > 500) r.Kill();
}

void Kind116RisingPetal(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 0;
    r.Speed = RandomFloat(0, 0.8f) - 0.4f;
    r.VerticalSpeed = -1 - 0.1f * static_cast<float>(RandomInt(0, 11));
    r.AuxA = static_cast<float>(RandomInt(0, 50) + 4);
  }
  if (r.VerticalSpeed < 2.5f) r.VerticalSpeed += 0.001f;
  r.Y += r.VerticalSpeed;
  TurnAngle(r, 400);
  r.X += Cos16(TurnOf(r.Angle)) * r.Speed;
  PetalFade(r);
  DrawPetal(r, 42367);
  if (r.Age > 399 || r.Y <= -1200) r.Kill();
}

void Kind117ObjectPetal(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 0;
    r.Speed += RandomFloat(0, 1);
    r.AuxA = static_cast<float>(RandomInt(0, 12) + 4);
  }
  Move(r);
  PetalFade(r);
  const bool inside = InsideKind12Object(r, false);
  DrawPetal(r, 42367);
  if (r.Age > 399 || r.Y <= -1200 || !inside) r.Kill();
}

void Kind118ObjectBubble(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 150;
    r.Speed = RandomFloat(-0.3f, 0.3f);
    r.VerticalSpeed = RandomFloat(-0.5f, 0.5f) - 1;
    r.AuxA = static_cast<float>(RandomInt(0, 6) + 3);
  }
  r.Y += r.VerticalSpeed;
  TurnAngle(r, 400);
  r.X += Cos16(TurnOf(r.Angle)) * r.Speed;
  PetalFade(r);
  const bool inside = InsideKind12Object(r, true);
  DrawPetal(r, 39762);
  if (r.Age > 59 || r.Y <= g_ViewBounds[2] - 100 || !inside) r.Kill();
}

// Lives until its age reaches the spawn's sub-kind value, fading over the last ten frames.
void Kind120BlueBlob(cEffectRecord& r) {
  if (r.Age == 1) r.HalfWidth = RandomInt(8, 24);
  FadeBlob(r, {110, 0, 43, 43});
}

void Kind121BluePuff(cEffectRecord& r) {
  if (r.Age == 1) r.HalfWidth = RandomInt(8, 28);
  FadeBlob(r, {132, 323, 50, 50});
}
