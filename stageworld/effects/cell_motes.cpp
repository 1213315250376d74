// Sheet motes and puffs: single cells that drift, spin, grow and fade, from the stage's effect sheets
// (slots 64, 67, 73) and the sheets no loader fills (their draws are dropped; motion and life still run).
#include <algorithm>

#include "engine/angles_random.h"
#include "engine/argb.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "stageworld/cEffectRecord.h"
#include "stageworld/effects/cell_kind_list.h"
#include "stageworld/stage_play_state.h"

namespace {

constexpr int kGrey = 64;  // the untinted brightness of the sheets' blend kinds

uint32_t GreyColour(const cEffectRecord& r) { return RecordAlphaColour(r, kGrey, kGrey, kGrey); }

void SetGrey(cEffectRecord& r, int level) { r.Red = r.Green = r.Blue = level; }

// Kinds 26 and 56: a random heading, then straight out while growing.
void Burst(cEffectRecord& r, int cell, int fade, int life) {
  if (r.Age == 1) {
    r.Angle = static_cast<float>(RandomInt(0, 65536));
    r.Alpha = 240;
    r.ScaleX = 0.2f;
  }
  Move(r);
  r.ScaleX += 0.08f;
  DrawEffectCell(kSmokeSparkSheetSet, cell, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX,
                 FormulaColour(240 - fade * r.Age, kGrey, kGrey, kGrey));
  EndAtLife(r, life);
}

// Kinds 28 and 130 rise, drift sideways and sink back slowly.
void RiseAndDrift(cEffectRecord& r) {
  if (r.VerticalSpeed < 2.5f) r.VerticalSpeed += 0.001f;
  r.Y += r.VerticalSpeed;
  r.X += r.Speed;
}

// Kinds 45 and 109: a flat ripple, wide or tall.
void Ripple(cEffectRecord& r, bool tall, int life) {
  r.ScaleX += 0.05f;
  r.AddAlpha(-7);
  const float thin = 0.4f * r.ScaleX;
  DrawEffectCell(kRippleSheetSet, 1, r.X, r.Y, 0, tall ? thin : r.ScaleX, tall ? r.ScaleX : thin, GreyColour(r));
  EndAtLife(r, life);
}

void OrbitAlpha(cEffectRecord& r) {
  if (r.AlphaStep != 0) {
    r.AddAlpha(r.AlphaStep);
  } else if (r.Parameter < 1) {
    r.AddAlpha(r.Age < 10 ? 4 : -4);
  } else if (r.Age >= static_cast<long long>(r.Parameter) - 20) {
    r.AddAlpha(-4);
  } else if (r.Age <= 20) {
    r.AddAlpha(2);
  }
}

}  // namespace

// Persistent: it has no life and falls out of sight until its record is reused or the pool is reset.
void Kind7FallingShard(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Spin = static_cast<int>((RandomU32() / 2) % 65537u);
    r.ScaleX = 0.3f + 0.7f * static_cast<float>(RandomU32() % 100000001u) / 1e8f;
    r.AuxC = r.SubKindValue;
    // A reused record carries its previous kind's fall: this one starts from rest.
    r.VerticalSpeed = 0.0f;
  }
  r.VerticalSpeed += 0.2f;
  r.Y += r.VerticalSpeed;
  Move(r);
  TurnSpin(r, 1800);
  stImageSet* set =
      static_cast<size_t>(kBreakableSheetSet) < g_ImageSets.size() ? &g_ImageSets[kBreakableSheetSet] : nullptr;
  DrawCellOfSetEx(set, IndexOf(r.AuxC), r.X, r.Y, 39767, r.Spin, 0, 0.5f, 0.5f, r.ScaleX, r.ScaleX,
                  PackArgb(255, kGrey, kGrey, kGrey), 0, true, 0.0f, 0.0f, 1.0f, 1.0f);
}

void Kind14SpinningSmoke(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 120;
    r.ScaleX = 0.6f;
  }
  r.ScaleX += 0.05f;
  r.AddAlpha(-3);
  TurnSpin(r, -3000);
  DrawEffectCell(kRippleSheetSet, 2, r.X, r.Y - 10, r.Spin, r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 30);
}

// Shrinks to nothing, then grows again; aux value A marks the turn.
void Kind22BouncingSmoke(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 160;
    r.ScaleX = 0.5f;
    r.AuxA = 0.0f;
  }
  if (r.AuxA == 0.0f) {
    r.ScaleX -= 0.1f;
    if (r.ScaleX <= 0.0f) r.AuxA = 1.0f;
  } else {
    r.ScaleX += 0.1f;
  }
  r.AddAlpha(-2);
  TurnSpin(r, -3000);
  DrawEffectCell(kPuffSheetSet, 3, r.X, r.Y - 10, r.Spin, r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 30);
}

void Kind26Spark(cEffectRecord& r) { Burst(r, 1, 14, 15); }

void Kind56Smoke(cEffectRecord& r) { Burst(r, 0, 12, 20); }

void Kind129StretchedSpark(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 240;
    r.ScaleX = 0.2f;
  }
  Move(r);
  r.ScaleX += 0.12f;
  DrawEffectCell(kSmokeSparkSheetSet, 1, r.X, r.Y, 0, r.ScaleX, 2 * r.ScaleX, RecordAlphaColour(r, 64, 50, 30));
  EndAtLife(r, 11);
}

// Never dies of age: past 240 it starts over with a new colour and drift. Only leaving the stage's height
// (above -100 or 1,100 below the camera) ends it.
void Kind28Lantern(cEffectRecord& r) {
  if (r.Age == 1) {
    RandomTint(r, 0, 190, 60);
    r.Speed = 0.1f * static_cast<float>(RandomInt(0, 4)) - 0.2f;
    r.VerticalSpeed = -1.0f - 0.1f * static_cast<float>(RandomInt(0, 7));
    r.ScaleX = RandomFloat(0.2f, 0.6f);
  }
  RiseAndDrift(r);
  r.Alpha = r.Age <= 120 ? r.Age + 10 : 250 - r.Age;
  DrawEffectCell(kLanternSheetSet, 2, r.X, r.Y, QuarterPastAngle(r), r.ScaleX, r.ScaleX, RecordColour(r));
  if (r.Age > 240) r.Age = 0;
  if (r.Y >= g_CameraY + 1100.0f || r.Y <= -100.0f) r.Kill();
}

void Kind130RisingLantern(cEffectRecord& r) {
  if (r.Age == 1) {
    RandomTint(r, 0, 190, 60);
    r.Speed = RandomFloat(-0.5f, -0.2f);
    r.VerticalSpeed = RandomFloat(-2.0f, -4.0f);
    r.Alpha = 10;
    r.ScaleX = RandomFloat(0.1f, 0.5f);
  }
  RiseAndDrift(r);
  r.AddAlpha(r.Age < 41 ? 3 : -3);
  DrawEffectCell(kLanternSheetSet, 2, r.X, r.Y, QuarterPastAngle(r), r.ScaleX, r.ScaleX, RecordColour(r));
  EndByLifeRule(r, 80);
}

void Kind34Flicker(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 255;
    r.ScaleX = RandomFloat(0.3f, 0.9f);
  }
  Move(r);
  if (r.Age % 7 == 0) ++r.SubKind;
  DrawEffectCell(kFlickerSheetSet, r.SubKind, r.X, r.Y, QuarterPastAngle(r), r.ScaleX, r.ScaleX,
                 PackArgb(255, kGrey, kGrey, kGrey));
  EndAtLife(r, 27);
}

void DefeatBurstAlpha(cEffectRecord& r) {
  if (r.AlphaStep != 0) {
    r.AddAlpha(r.AlphaStep);
  } else if (r.Parameter < 1 ? r.Age > 20 : r.Age > static_cast<long long>(r.Parameter) - 20) {
    r.AddAlpha(-10);
  }
}

// Sub-kind 100 picks a dark random tint and shows cell 3; sub-kind 5 does not spin.
void Kind40DefeatBurst(cEffectRecord& r) {
  if (r.Age == 1) {
    SetGrey(r, kGrey);
    r.Spin = AngleTurn(r);
    if (r.SubKind == 100) {
      RandomTint(r, 20, 70);
      r.SubKind = 3;
    }
  }
  Move(r);
  r.ScaleX += r.ScaleY;
  DefeatBurstAlpha(r);
  if (r.SubKind != 5) TurnSpin(r, IndexOf(r.Speed * 50.0f));
  DrawEffectCell(kBurstSheetSet, r.SubKind, r.X, r.Y, r.Spin, r.ScaleX, r.ScaleX, RecordColour(r));
  EndByLifeRule(r, 40);
}

void Kind45WideRipple(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 120;
  Ripple(r, false, 20);
}

void Kind109TallRipple(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 120;
    r.ScaleX = 0.6f;
  }
  Ripple(r, true, 15);
}

void Kind46RisingLabel(cEffectRecord& r) {
  if (r.Age <= 40) {
    r.Y -= 2;
    r.Alpha = 255;
  }
  if (r.Age >= 60) r.AddAlpha(-7);
  DrawEffectCell(kRisingLabelSheetSet, 1, r.X, r.Y, 0, r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 90);
}

void Kind48FadingPuff(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 240;
    r.ScaleX = 0.3f;
  }
  Move(r);
  r.AddAlpha(-10);
  r.ScaleX += 0.03f;
  DrawEffectCell(kRisingLabelSheetSet, 0, r.X, r.Y, 0, r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 30);
}

void Kind70GrowingPuff(cEffectRecord& r) {
  if (r.Age == 1) {
    SetGrey(r, kGrey);
    r.Alpha = 140;
    r.ScaleX = 0.1f;
  }
  r.AddAlpha(-8);
  r.ScaleX += 0.08f;
  DrawEffectCell(kPuffSheetSet, 0, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX, GreyColour(r));
  EndAtLife(r, 15);
}

void Kind71Bloom(cEffectRecord& r) {
  if (r.Age == 1) {
    SetGrey(r, 128);
    r.Alpha = 240;
    r.ScaleX = 0.1f;
  }
  if (r.Age >= 10) r.AddAlpha(-12);
  r.ScaleX = std::min(r.ScaleX + 0.1f, 2.0f);
  DrawEffectCell(kBloomSheetSet, 4, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX, RecordAlphaColour(r, 128, 128, 128));
  EndAtLife(r, 30);
}

void Kind100Orbit(cEffectRecord& r) {
  if (r.Age == 1) {
    SetGrey(r, kGrey);
    r.SubKind = static_cast<uint16_t>(RandomInt(0, 3));
  }
  TurnAngle(r, 400);
  OrbitAlpha(r);
  DrawEffectCell(kOrbitSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX, GreyColour(r));
  EndByLifeRule(r, 20);
}

void Kind101Ember(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = RandomInt(120, 240);
    r.ScaleX = RandomFloat(0.3f, 1.0f);
    r.SubKind = 0;
  }
  Move(r);
  if (r.Age % 10 == 0) ++r.SubKind;
  r.AddAlpha(-7);
  DrawEffectCell(kEmberSheetSet, r.SubKind, r.X, r.Y, AngleTurn(r), r.ScaleX, r.ScaleX,
                 RecordAlphaColour(r, 74, 74, 24));
  EndAtLife(r, 40);
}
