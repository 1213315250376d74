// Labels, overlays and large pictures: stage labels, screen-wide flashes, the level-up label over the
// player and pictures from the stage images (slots 28, 33, 41, 42, 7, 45, 46, 50). One function per kind;
// the kind table names each by its number.
#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stageworld/character_manager.h"
#include "stageworld/effects/effect_steps.h"
#include "stageworld/effects/sprite_kinds.h"

namespace {

// Kinds 37 and 55: thrown along the angle, then falling faster each frame.
void Tumble(cEffectRecord& r, float gravity, const SpriteRect& source) {
  if (r.Age == 1) r.VerticalSpeed = 0;
  Move(r);
  r.VerticalSpeed += gravity;
  r.Y += r.VerticalSpeed;
  TurnSpin(r, 1200);
  DrawEffectSprite(kUnfilledEffectSet, source, {r.X, r.Y, source.w, source.h}, r.Spin, FormulaColour(255));
  EndAtLife(r, 300);
}

// Kinds 113 to 115: rises for 100 frames, fading from age 90.
void RisingLabel(cEffectRecord& r, const SpriteRect& source, int life) {
  if (r.Age == 1) r.Alpha = 240;
  if (r.Age <= 100) r.Y -= 1;
  if (r.Age >= 90) r.AddAlpha(-8);
  const SpriteRect destination{r.X - source.w / 2, r.Y - 18, source.w, source.h};
  DrawEffectSprite(kObjectSheetSet, source, destination, 0, RecordAlphaColour(r), 39767);
  EndAtLife(r, life);
}

struct Tint {
  int red, green, blue;
};

}  // namespace

void Kind37TumblingChip(cEffectRecord& r) { Tumble(r, 0.5f, {80, 47, 20, 20}); }

void Kind55TumblingLeaf(cEffectRecord& r) { Tumble(r, 0.3f, {123, 72, 20, 23}); }

// Its tint comes from aux A (0..2), set by the spawner; any other value draws nothing. It keeps its spawn
// point in its speed fields and draws there.
void Kind61TintedSwirl(cEffectRecord& r) {
  static constexpr Tint kTints[3] = {{145, 145, 255}, {255, 255, 130}, {255, 130, 130}};
  const int variant = IndexOf(r.AuxA);
  const bool known = variant >= 0 && variant < 3;
  if (r.Age == 1) {
    if (known) {
      r.Red = kTints[variant].red;
      r.Green = kTints[variant].green;
      r.Blue = kTints[variant].blue;
    }
    r.Alpha = 245;
    r.Speed = r.X;
    r.VerticalSpeed = r.Y;
  }
  TurnSpin(r, 1200);
  if (r.Age <= 20) r.AddAlpha(-10);
  if (known) {
    const float sx = static_cast<float>(96 + 80 * (r.Age / 6));
    DrawEffectSprite(kStageAddEffectSet, {sx, 735, 80, 80}, {r.Speed, r.VerticalSpeed, 80, 80}, r.Spin,
                     RecordColour(r));
  }
  EndAtLife(r, 20);
}

// Pulses over the player; its alpha climbs by 18 and falls back by 200 once past 229.
void Kind67PlayerHalo(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 10;
  TurnSpin(r, 800);
  r.AddAlpha(18);
  if (r.Alpha > 229) r.AddAlpha(-200);
  DrawEffectSprite(kUnfilledEffectSet, {100, 0, 70, 70}, {g_Player.PositionX - 35, g_Player.PositionY - 35, 70, 70},
                   r.Spin, RecordAlphaColour(r, 255, 255, 205));
  EndAtLife(r, 60);
}

// The word comes from aux A (0..6), set by the spawner; any other value draws nothing.
void Kind68Word(cEffectRecord& r) {
  static constexpr float kCorners[7][2] = {{528, 0}, {628, 0}, {528, 28}, {628, 28}, {728, 0}, {728, 28}, {828, 0}};
  if (r.Age == 1) r.Alpha = 0;
  if (r.Age >= 1 && r.Age <= 30) r.AddAlpha(20);
  if (r.Age >= 31 && r.Age <= 60) r.AddAlpha(-10);
  const int variant = IndexOf(r.AuxA);
  if (variant >= 0 && variant < 7) {
    DrawEffectSprite(kAddEffectSet, {kCorners[variant][0], kCorners[variant][1], 100, 28},
                     {r.X - 50, r.Y - 14, 100, 28}, r.Spin, RecordAlphaColour(r, 255, 255, 205));
  }
  EndAtLife(r, 60);
}

// Sheds two records of kind 83 a frame while on the screen's height band.
void Kind82Shedder(cEffectRecord& r) {
  if (r.Age == 1) RandomTint(r, 128, 256);
  TurnSpin(r, 700);
  Move(r);
  if (r.Y >= -100 && r.Y <= 960) {
    for (int i = 0; i < 2; ++i) {
      const int speed = i == 0 ? RandomInt(3, 9) : RandomInt(4, 12);
      const int angle = RandomInt(0, 65536);
      cCharacterManagerObj.CreateEffect(r.X, r.Y, kEffect83Shed, static_cast<float>(speed), angle, 0, 255, 0, 1, 0, 0);
    }
  }
  DrawEffectSprite(kAddEffectSet, {786, 749, 128, 128}, {r.X - 64, r.Y - 64, 128, 128}, r.Spin,
                   FormulaColour(180, r.Red, r.Green, r.Blue));
  EndAtLife(r, 50);
}

void Kind84ScreenFlash(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Spin = RandomInt(0, 65535);
    r.Alpha = 0;
  }
  Move(r);
  r.AddAlpha(r.Age <= 2 ? 30 : -8);
  DrawEffectSprite(kAddEffectSet, {928, 0, 12, 12}, {0, 0, 1930, 980}, 0, RecordAlphaColour(r), 33267);
  EndAtLife(r, 30);
}

void Kind90ShrinkingGlow(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Red = RandomInt(220, 256);
    r.Green = RandomInt(220, 256);
    r.Blue = RandomInt(80, 130);
    r.SubKindValue = static_cast<float>(RandomInt(40, 84));
  }
  TurnSpin(r, 300);
  Move(r);
  r.Alpha = 255 - r.Age < 0 ? 0 : 255 - r.Age;
  if (r.Age % 3 == 0 && r.SubKindValue > 5) r.SubKindValue -= 1;
  DrawEffectSprite(kAddEffectSet, {786, 749, 128, 128}, CentredF(r, r.SubKindValue), r.Spin, RecordColour(r));
  EndAtLife(r, 180);
}

void Kind92GrowingArrow(cEffectRecord& r) {
  if (r.Age == 1) r.SubKindValue = 20;
  Move(r);
  DrawEffectSprite(kAddEffectSet, {632, 0, 29, 37}, CentredF(r, r.SubKindValue), WrapTurn(TurnOf(r.Angle) + 32768),
                   FormulaColour(200));
  r.SubKindValue += 1;
  EndAtLife(r, 15);
}

// The picture comes from aux B (0..3). Its alpha 255 - 2a is held at 0 from age 128.
void Kind96Confetti(cEffectRecord& r) {
  static constexpr SpriteRect kPieces[4] = {
      {382, 548, 36, 36}, {653, 517, 34, 34}, {1045, 556, 46, 46}, {1644, 504, 54, 54}};
  if (r.Age == 1) {
    r.SubKindValue = static_cast<float>(RandomInt(10, 60));
    r.AuxB = static_cast<float>(RandomInt(0, 3));
  }
  Move(r);
  const int piece = IndexOf(r.AuxB);
  if (piece >= 0 && piece < 4) {
    DrawEffectSprite(kStageClearSet, kPieces[piece], CentredF(r, r.SubKindValue), TurnOf(r.Angle),
                     FormulaColour(255 - 2 * r.Age));
  }
  EndAtLife(r, 180);
}

void Kind113RisingLabel(cEffectRecord& r) { RisingLabel(r, {1400, 120, 104, 36}, 180); }
void Kind114RisingLabel(cEffectRecord& r) { RisingLabel(r, {1400, 156, 140, 36}, 120); }
void Kind115RisingLabel(cEffectRecord& r) { RisingLabel(r, {1400, 192, 140, 36}, 120); }

void Kind125ClearHalo(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 255;
  Move(r);
  TurnSpin(r, 200);
  r.HalfWidth = 208;
  if (r.Age >= 390) r.AddAlpha(-24);
  DrawEffectSprite(kStageClearEffectSet, {289, 203, 208, 208}, Centred(r, 208), r.Spin, RecordAlphaColour(r), 33217);
  EndAtLife(r, 400);
}

// The picture and its size come from the sub-kind value (0..3); any other value draws nothing.
void Kind126ClearSparkle(cEffectRecord& r) {
  static constexpr SpriteRect kPieces[4] = {{0, 203, 123, 123}, {123, 203, 83, 83}, {206, 203, 56, 56}, {262, 203, 27, 27}};
  static constexpr int kSizes[4][2] = {{110, 130}, {70, 90}, {2, 21}, {3, 14}};
  const int variant = IndexOf(r.SubKindValue);
  const bool known = variant >= 0 && variant < 4;
  if (r.Age == 1 && known) r.HalfWidth = RandomInt(kSizes[variant][0], kSizes[variant][1]);
  Move(r);
  r.AddAlpha(-3);
  if (known)
    DrawEffectSprite(kStageClearEffectSet, kPieces[variant], Centred(r, r.HalfWidth), 0, RecordAlphaColour(r), 33217);
  if (r.Age % 2 == 0) ++r.HalfWidth;
  EndAtLife(r, 80);
}

// Sized by its spawn speed; animated by the frame counter, so it stands still while the game is frozen.
void Kind155Shockwave(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 160;
    r.HalfWidth = IndexOf(r.Speed);
    r.HalfHeight = IndexOf(static_cast<float>(r.HalfWidth) * 0.32f);
  }
  const int frame = r.FrameCounter / 4;
  if (frame >= 0 && frame < 4) {
    const int w = r.HalfWidth, h = r.HalfHeight;
    const SpriteRect destination{r.X - static_cast<float>(w / 2), r.Y - static_cast<float>(h / 2),
                                 static_cast<float>(w), static_cast<float>(h)};
    DrawEffectSprite(kAddEffectSet, {static_cast<float>(950 + 273 * frame), 677, 273, 83}, destination, TurnOf(r.Angle),
                     RecordAlphaColour(r));
  }
  if (r.Age >= 5) r.AddAlpha(-11);
  EndAtLife(r, 15);
}

// A gear tooth thrown out and stretched: scale x grows by scale y each frame.
void Kind202GearShard(cEffectRecord& r) {
  const int turn = TurnOf(r.Angle);
  r.X += Cos16(turn) * r.Speed;
  r.Y += Sin16(turn) * r.Speed;
  r.ScaleX += r.ScaleY;
  ApplyAlphaStepRule(r);
  const float sx = r.ScaleX;
  DrawEffectSprite(kPortraitGearSet, {0, 744, 121, 8}, {r.X - 60.5f * sx, r.Y, 121 * sx, 8}, turn, RecordAlphaColour(r),
                   33272);
  EndByLifeRule(r, 50);
}

// The level-up label over g_Player; its y becomes a rising offset from the player.
void Kind204LevelUpLabel(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Persistent = 1;
    r.VerticalSpeed = -0.8f;
    r.Alpha = 255;
    r.X = 0;
    r.Y = 0;
  }
  r.Y += r.VerticalSpeed;
  DrawEffectSprite(kMainSet, {1628, 80, 133, 43}, {g_Player.PositionX - 62, g_Player.PositionY + r.Y - 30, 133, 43},
                   0, FormulaColour(255), 33267);
  EndAtLife(r, 90);
}
