// Kind 201, the floating damage number: the spawn speed is the value, shown in tenths as up to three digit
// cells of slot 104 (106 for angle 1) that bounce up and drift sideways.
#include <algorithm>

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "stageworld/cEffectRecord.h"
#include "stageworld/checked_convert.h"
#include "stageworld/effects/cell_kind_list.h"

namespace {

constexpr float kDigitSpacing = 18.0f;
constexpr uint16_t kDigitPriority = 38769;

void DrawDigit(const cEffectRecord& r, int slot, int digit, float x) {
  DrawEffectCell(slot, digit, x, r.Y, 0, r.ScaleX, r.ScaleX, RecordAlphaColour(r, 64, 64, 64), kDigitPriority,
                 false);
}

}  // namespace

// Callers pass the value already scaled (the player's damage passes amount x 0.1), and rely on the tenths
// being computed in single precision: 7.5 shows 7 5, and 123.4 gives 1234, whose hundreds cell 12 lies past
// a ten-cell sheet and is dropped by the queue.
void Kind201DamageNumber(cEffectRecord& r) {
  if (r.Age == 1) {
    r.VerticalSpeed = -6.0f - 0.2f * r.Speed;
    r.ScaleX = 0.2f;
    r.SubKindValue = RandomFloat(-1.0f, 1.0f);
    r.Alpha = 255;
  }
  r.ScaleX = std::min(r.ScaleX + 0.08f, 1.0f);
  r.VerticalSpeed += 0.25f;
  if (r.VerticalSpeed >= 6.0f) r.VerticalSpeed = -5.0f;
  r.Y += r.VerticalSpeed;
  r.X += r.SubKindValue;
  // A script's NaN or huge value goes through the checked conversion instead of an undefined cast.
  const float tenths = r.Speed * 10.0f;
  const int n = TruncateToInt(tenths);
  const int slot = AngleTurn(r) == 1 ? kDamageDigit2SheetSet : kDamageDigitSheetSet;
  float x = r.X;
  if (n >= 100) {
    DrawDigit(r, slot, n / 100, x);
    x += kDigitSpacing;
  }
  if (n >= 10) {
    DrawDigit(r, slot, (n % 100) / 10, x);
    x += kDigitSpacing;
  }
  // A negative n gives a cell of 0 or below; the queue drops negative cells.
  DrawDigit(r, slot, n % 10, x);
  if (r.Age >= 75) r.AddAlpha(-18);
  EndAtLife(r, 90);
}
