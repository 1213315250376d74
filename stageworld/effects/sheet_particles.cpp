// Sheet particles with variants: kind 57 (smoke, shards, embers and three still cells of slot 74, the
// stage's effect sheet) and kind 153 (grey particles of slots 82 and 83). The variant v is the sub-kind as
// spawned; the sub-kind itself is the cell shown.
#include <algorithm>

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "stageworld/cEffectRecord.h"
#include "stageworld/effects/cell_kind_list.h"

namespace {

// The life of both kinds: parameter 0 gives `defaultLife` frames, a positive one lives until the age
// exceeds it, a negative one forever.
void EndByParameter(cEffectRecord& r, int defaultLife) {
  if (r.Parameter == 0) {
    EndAtLife(r, defaultLife);
  } else if (r.Parameter > 0 && r.Age > r.Parameter) {
    r.Kill();
  }
}

// Every `period` frames the cell advances; it stops at `cap`.
void AdvanceCapped(cEffectRecord& r, int period, int cap) {
  if (r.Age % period == 0 && r.SubKind < cap) ++r.SubKind;
}

// Every `period` frames the cell advances; past `last` it starts again from 0.
void AdvanceLooping(cEffectRecord& r, int period, int last) {
  if (r.Age % period == 0 && ++r.SubKind > last) r.SubKind = 0;
}

void FirstFrame57(cEffectRecord& r, int v) {
  r.Alpha = 220;
  r.Spin = (v == 0 || v == 2) ? RandomInt(0, 65536) : AngleTurn(r);
  r.Red = RandomInt(15, 96);
  r.Green = RandomInt(15, 96);
  r.Blue = RandomInt(15, 96);
  if (v == 1) r.SubKind = 5;
  if (v == 2) r.SubKind = 9;
}

// The variant's own step: smoke (0) and embers (2) spin and age through their cells, shards (1) only age,
// 3 to 5 hold one cell at a fixed or flickering scale.
void Variant57(cEffectRecord& r, int v) {
  switch (v) {
    case 0:
      TurnSpin(r, -700);
      AdvanceCapped(r, 10, 4);
      break;
    case 1: AdvanceCapped(r, 8, 8); break;
    case 2:
      TurnSpin(r, -700);
      AdvanceCapped(r, 10, 12);
      break;
    case 3:
      r.SubKind = 13;
      r.ScaleX = 1.0f;
      if (r.Age == 1) r.Alpha = 100;
      break;
    case 4:
      r.SubKind = 14;
      r.ScaleX = 1.0f;
      r.Spin = AngleTurn(r);
      break;
    case 5:
      r.SubKind = 15;
      r.ScaleX = RandomFloat(0.1f, 1.0f);
      r.Spin = AngleTurn(r);
      break;
    default: break;
  }
}

}  // namespace

void Kind57SheetParticle(cEffectRecord& r) {
  const int v = IndexOf(r.SubKindValue);
  if (r.Age == 1) FirstFrame57(r, v);
  Move(r);
  Variant57(r, v);
  r.AddAlpha(r.AlphaStep != 0 ? r.AlphaStep : -6);
  r.ScaleX = std::max(0.0f, r.ScaleY == 0.0f ? r.ScaleX - 0.01f : r.ScaleX + r.ScaleY);
  DrawEffectCell(kParticleSheetSet, r.SubKind, r.X, r.Y, r.Spin, r.ScaleX, v == 5 ? 1.0f : r.ScaleX, RecordColour(r));
  if (r.Age >= static_cast<long long>(r.Parameter) - 20) r.Speed *= 0.7f;
  EndByParameter(r, 30);
}

void Kind153GreyParticle(cEffectRecord& r) {
  const int v = IndexOf(r.SubKindValue);
  if (r.Age == 1) {
    r.Alpha = 220;
    r.Spin = RandomInt(-1000, 1000);
    r.Red = r.Green = r.Blue = RandomInt(64, 106);
    if (v == 1) r.SubKind = 5;
    if (v == 2) r.SubKind = 9;
  }
  Move(r);
  if (v == 0) AdvanceLooping(r, 6, 4);
  if (v == 1) AdvanceLooping(r, 5, 3);
  r.AddAlpha(r.AlphaStep != 0 ? r.AlphaStep : -6);
  if (r.ScaleY != 0.0f) r.ScaleX = std::max(0.0f, r.ScaleX + r.ScaleY);
  const int slot = r.SubKindValue != 0.0f ? kGreyParticle2SheetSet : kGreyParticleSheetSet;
  DrawEffectCell(slot, r.SubKind, r.X, r.Y, r.Spin, r.ScaleX, r.ScaleX, RecordColour(r));
  if (r.Age > static_cast<long long>(r.Parameter) - 10) r.AddAlpha(-20);
  EndByParameter(r, 120);
}
