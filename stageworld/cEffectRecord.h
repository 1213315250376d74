// One pooled visual effect: a spark, ring, flash or number that moves, fades and dies on its own. The
// object world owns the pools and hands records out; a record is reused in place, never freed in play.
#pragma once

#include <cstdint>
#include <string>

#include "stageworld/effects/effect_kind.h"

struct SpriteRect;
struct Vec2f;

// Laid out by use, 128 bytes on a 64-byte boundary: the first cache line holds every field the view
// activation, the effect run and the spawner's ring walk read, and the fields most kinds step; the rest,
// and the carried label, sit in the second line.
class alignas(64) cEffectRecord {
 public:
  eEffectKind Kind = kEffectNone;  // 1..300 select a behaviour; 0 = none (finished or never used)
  uint8_t Active = 0;
  uint8_t Persistent = 0;  // stays active outside the view; the spawner steps over it once
  uint16_t SubKind = 0;
  int Age = 0;             // frames lived; the frame step adds 1 before the kind acts
  int FrameCounter = 0;    // advanced by RunEffects only on frames that are not frozen
  float X = 0.0f, Y = 0.0f;  // virtual-screen pixels, no camera offset
  int HalfWidth = 0, HalfHeight = 0;  // margins of the view test
  float Angle = 0.0f;      // 65,536 units a turn
  float Speed = 0.0f;
  int Alpha = 0;
  int AlphaStep = 0;
  int Spin = 0;
  int Parameter = 0;
  float ScaleX = 1.0f;
  float ScaleY = 0.0f;
  int Red = 0, Green = 0, Blue = 0;
  float VerticalSpeed = 0.0f;
  float AuxA = 0.0f;
  float SubKindValue = 0.0f;  // the sub-kind as spawned
  float AuxB = 0.0f, AuxC = 0.0f;
  std::string Label;  // carried, used by no kind

  // One frame of the record: ages it, then runs its kind once through the kind table.
  void UpdateAndDraw();
  // alpha += delta, kept within 0..255 (every kind changes its alpha through here).
  void AddAlpha(int delta);
  // Ends the effect: inactive, not persistent, kind 0.
  void Kill();
};
static_assert(sizeof(cEffectRecord) == 128, "two cache lines, the hot one first");

void SetFloatRect(SpriteRect& rectangle, float x, float y, float width, float height);
void SetVec2(Vec2f& point, float x, float y);

// The record whose frame step is running, or null between steps. The spawner never hands it out.
const cEffectRecord* EffectBeingStepped();
