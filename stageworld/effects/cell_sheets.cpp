// Animated sheet cells, trails, overlays and the wipe's motes: cells that step through their sheet, follow
// the player or cover the screen. Most of their slots are filled by no loader, so their draws are dropped
// while their motion, children and life still run.
#include <algorithm>

#include "engine/angles_random.h"
#include "engine/argb.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stageworld/cEffectRecord.h"
#include "stageworld/effects/cell_kind_list.h"

namespace {

constexpr int kGrey = 64;
constexpr uint16_t kOverlayPriority = 33267;

uint32_t GreyColour(const cEffectRecord& r) { return RecordAlphaColour(r, kGrey, kGrey, kGrey); }

// From age 3 on, the sub-kind grows by 1 every `period` frames.
void AnimateFromThird(cEffectRecord& r, int period) {
  if (r.Age >= 3 && r.Age % period == 0) ++r.SubKind;
}

void MoveAndGrow(cEffectRecord& r) {
  Move(r);
  r.ScaleX += r.ScaleY;
}

// Kinds 122 and 127: the record's alpha step, else -5 a frame once the age passes 20.
void StepOrLateFade(cEffectRecord& r) {
  if (r.AlphaStep != 0) {
    r.AddAlpha(r.AlphaStep);
  } else if (r.Age > 20) {
    r.AddAlpha(-5);
  }
}

// Kinds 150 to 152: chips that fade 10 frames before their sub-kind value, their life.
void Chip(cEffectRecord& r, bool falls, float heightScale) {
  Move(r);
  if (falls) {
    r.VerticalSpeed += 0.25f;
    r.Y += r.VerticalSpeed;
  }
  if (r.Age == 1) {
    r.VerticalSpeed = 0.0f;
    r.Alpha = 170;
    r.SubKind = static_cast<uint16_t>(RandomInt(0, 4));
    r.ScaleX = RandomFloat(0.15f, 0.6f);
  }
  if (static_cast<float>(r.Age) >= r.SubKindValue - 10.0f) r.AddAlpha(-10);
  DrawEffectCell(kChipSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, heightScale * r.ScaleX, GreyColour(r));
  if (static_cast<float>(r.Age) >= r.SubKindValue) r.Kill();
}

// The trails of kinds 105 and 107, stretched more as they age; they fade after the draw.
void DrawTrail(cEffectRecord& r, int stretch) {
  const float height = static_cast<float>(r.Age / 6 + stretch) * r.ScaleX;
  DrawEffectCell(kLanternSheetSet, 1, r.X, r.Y, QuarterPastAngle(r), r.ScaleX, height,
                 RecordAlphaColour(r, 45, 45, 90));
  if (r.Age >= 21) r.AddAlpha(-5);
}

}  // namespace

void Kind102Flare(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 200;
    r.ScaleX = 1.0f;
    r.SubKind = 1;
  }
  Move(r);
  AnimateFromThird(r, 4);
  DrawEffectCell(kFlareSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX,
                 RecordAlphaColour(r, 104, 104, 168));
  EndAtLife(r, 16);
}

void Kind106Pop(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 255;
    r.ScaleX = r.SubKindValue != 0.0f ? r.SubKindValue : 1.0f;
    r.SubKind = 0;
  }
  Move(r);
  AnimateFromThird(r, 4);
  DrawEffectCell(kPopSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 16);
}

void Kind108SlowPop(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 120;
    r.SubKind = 0;
  }
  Move(r);
  AnimateFromThird(r, 6);
  DrawEffectCell(kPopSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 24);
}

// Cycles through cells 0..3.
void Kind128LoopingFlare(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 200;
    r.ScaleX = 1.0f;
    r.SubKind = 1;
  }
  Move(r);
  if (r.Age >= 3 && r.Age % 8 == 0 && ++r.SubKind > 3) r.SubKind = 0;
  DrawEffectCell(kLoopingFlareSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 16);
}

// Carried along with the player.
void Kind105PlayerTrail(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = RandomInt(80, 200);
  Move(r);
  r.X += g_Player.VelocityX;
  r.Y += g_Player.VelocityY;
  DrawTrail(r, 1);
  EndAtLife(r, 40);
}

void Kind107Trail(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = RandomInt(80, 150);
  Move(r);
  DrawTrail(r, 2);
  EndByLifeRule(r, 40);
}

// A screen-edge frame that glows stronger and longer while the player has under 2 hit points.
void Kind110DangerFrame(cEffectRecord& r) {
  const bool weak = g_Player.HitPoints < 2;
  if (r.Age == 1) {
    r.Alpha = weak ? 100 : 10;
    r.SubKind = static_cast<uint16_t>(IndexOf(r.SubKindValue));
  }
  DrawEffectCell(kDangerFrameSheetSet, r.SubKind, 0.0f, 0.0f, 0, 4.0f, 4.0f, GreyColour(r), kEffectPriority, false);
  r.AddAlpha(r.Age < (weak ? 21 : 11) ? 4 : -9);
  EndAtLife(r, 40);
}

// Sheds a kind 20 puff nearby every fifth frame.
void Kind119Sparkler(cEffectRecord& r) {
  if (r.Age == 1) {
    r.ScaleX = 1.5f;
    r.Alpha = 255;
    r.Spin = RandomInt(0, 65536);
  }
  Move(r);
  AnimateFromThird(r, 5);
  if (r.Age % 5 == 0) {
    const float dx = static_cast<float>(RandomInt(-30, 30));
    const float dy = static_cast<float>(RandomInt(-30, 30));
    SpawnChild(r.X + dx, r.Y + dy, kEffect20SpinningPuff);
  }
  DrawEffectCell(kSparklerSheetSet, r.SubKind, r.X, r.Y, r.Spin, r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 20);
}

void Kind122GrowingCell(cEffectRecord& r) {
  MoveAndGrow(r);
  StepOrLateFade(r);
  DrawEffectCell(kLanternSheetSet, r.SubKind, r.X, r.Y, QuarterPastAngle(r), r.ScaleX, r.ScaleX, GreyColour(r));
  EndByLifeRule(r, 40);
}

void Kind123GrowingPuff(cEffectRecord& r) {
  MoveAndGrow(r);
  ApplyAlphaStepRule(r);
  DrawEffectCell(kPuffSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX, GreyColour(r));
  EndByLifeRule(r, 40);
}

// Its position moves, but it is drawn on the player.
void Kind124PlayerAura(cEffectRecord& r) {
  MoveAndGrow(r);
  DefeatBurstAlpha(r);
  DrawEffectCell(kPuffSheetSet, r.SubKind, g_Player.PositionX, g_Player.PositionY, QuarterPastAngle(r), r.ScaleX,
                 r.ScaleX, GreyColour(r));
  EndByLifeRule(r, 40);
}

void Kind127GreyCell(cEffectRecord& r) {
  MoveAndGrow(r);
  StepOrLateFade(r);
  DrawEffectCell(kGreyCellSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX,
                 RecordAlphaColour(r, 128, 128, 128));
  EndByLifeRule(r, 40);
}

// Slides in from the right, flashes as it stops, and fades out; it ends once its alpha is gone, so its last
// draw is invisible (the alpha is clamped at 0 rather than wrapping to a bright frame).
void Kind141Banner(cEffectRecord& r) {
  if (r.Age == 1) {
    r.X = 1280.0f;
    r.Y = 80.0f;
    r.Alpha = 255;
    r.Red = r.Green = r.Blue = kGrey;
  }
  r.X = std::max(r.X - 60.0f, 372.0f);
  if (r.Age == 16) {
    r.Red = r.Green = r.Blue = 200;
  } else if (r.Age > 16) {
    r.Red = std::max(r.Red - 10, kGrey);
    r.Green = std::max(r.Green - 10, kGrey);
    r.Blue = std::max(r.Blue - 10, kGrey);
  }
  if (r.Age >= 45) r.AddAlpha(-25);
  DrawEffectCell(kBannerSheetSet, r.SubKind, r.X, r.Y, 0, 1.0f, 1.0f, RecordColour(r), kOverlayPriority, false);
  if (r.Alpha < 1) r.Kill();
}

void Kind150FallingChip(cEffectRecord& r) { Chip(r, true, 1.0f); }

void Kind151FlatChip(cEffectRecord& r) { Chip(r, true, 0.5f); }

void Kind152FloatingChip(cEffectRecord& r) { Chip(r, false, 1.0f); }

// Tinted with the record's colour, which spawning does not set: a fresh record draws black.
void Kind160Tag(cEffectRecord& r) {
  DrawEffectCell(kValuePopupSheetSet, 0, r.X - 20.0f, r.Y, 0, 1.0f, 1.0f, PackArgb(255, r.Red, r.Green, r.Blue), 40268,
                 false, 2);
  EndAtLife(r, 40);
}

// Sinks while fading in and out; the frame after age 89 still draws before it ends.
void Kind166Curtain(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 20;
  r.Y += 2;
  r.AddAlpha(r.Age < 31 ? 2 : -4);
  DrawEffectCell(kCurtainSheetSet, 1, r.X, r.Y, 0, 1.0f, 1.0f, RecordAlphaColour(r, 70, 50, 45), 42367, false);
  if (r.Age > 89) r.Kill();
}

void Kind200WipeMote(cEffectRecord& r) {
  MoveAndGrow(r);
  ApplyAlphaStepRule(r);
  DrawEffectCell(kWipeSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX,
                 RecordAlphaColour(r, 200, 200, 200), kOverlayPriority);
  EndByLifeRule(r, 40);
}

void Kind203WipeRiser(cEffectRecord& r) {
  if (r.Age == 1) r.Persistent = 1;
  MoveAndGrow(r);
  ApplyAlphaStepRule(r);
  DrawEffectCell(kWipeRiserSheetSet, r.SubKind, r.X, r.Y, 0, r.ScaleX, r.ScaleX, GreyColour(r), kOverlayPriority);
  EndByLifeRule(r, 40);
}

// Its height is aux value A, which spawning does not set: a fresh record draws nothing visible.
void Kind300Shade(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 70;
  if (r.Age >= 90) r.AddAlpha(-5);
  DrawEffectCell(kWipeSheetSet, 0, r.X, r.Y, 0, r.Speed, r.AuxA, RecordAlphaColour(r, 80, 32, 32), 40267, false);
  if (r.Alpha < 1) r.Kill();
}
