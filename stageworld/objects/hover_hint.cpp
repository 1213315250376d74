// The hint a board object shows beside itself while the mouse rests on it.
#include "stageworld/objects/hover_hint.h"

#include "stageworld/checked_convert.h"
#include "stageworld/hover_text.h"

namespace {

constexpr uint16_t kHintPriority = 33272;

}  // namespace

void DrawHoverHint(const cEnemyObjectBase& object, const char16_t* text) {
  if (object.Held || !object.IsMouseOver()) return;
  DrawHoverText(text, TruncateToInt(object.DrawPosition.x + 40.0f), TruncateToInt(object.DrawPosition.y - 15.0f),
                kHintPriority);
}
