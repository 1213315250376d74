// The effect record's frame step and its small companions. The kinds' behaviour lives in
// stageworld/effects/, reached through the kind table.
#include "stageworld/cEffectRecord.h"

#include "engine/draw_queue.h"
#include "stageworld/cEnemyObjectBase.h"
#include "stageworld/effects/effect_table.h"

namespace {

const cEffectRecord* steppingRecord = nullptr;

// Marks the record as being stepped for the length of one frame step; nested steps restore the outer one.
class SteppingScope {
 public:
  explicit SteppingScope(const cEffectRecord* record) : outer_(steppingRecord) { steppingRecord = record; }
  ~SteppingScope() { steppingRecord = outer_; }
  SteppingScope(const SteppingScope&) = delete;
  SteppingScope& operator=(const SteppingScope&) = delete;

 private:
  const cEffectRecord* outer_;
};

}  // namespace

void cEffectRecord::UpdateAndDraw() {
  ++Age;
  const EffectKindFn behaviour = EffectKindBehaviour(Kind);
  if (!behaviour) return;
  SteppingScope scope(this);
  behaviour(*this);
}

void cEffectRecord::AddAlpha(int delta) {
  // In 64 bits: a delta near the int range must clamp, not overflow.
  const long long sum = static_cast<long long>(Alpha) + delta;
  Alpha = sum >= 255 ? 255 : sum <= 0 ? 0 : static_cast<int>(sum);
}

void cEffectRecord::Kill() {
  Active = 0;
  Persistent = 0;
  Kind = kEffectNone;
}

void SetFloatRect(SpriteRect& rectangle, float x, float y, float width, float height) {
  rectangle = SpriteRect{x, y, width, height};
}

void SetVec2(Vec2f& point, float x, float y) {
  point = Vec2f{x, y};
}

const cEffectRecord* EffectBeingStepped() { return steppingRecord; }
