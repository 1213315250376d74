// The hint a board object shows beside itself while the mouse rests on it.
#include "stageworld/objects/hover_hint.h"

#include "engine/font.h"
#include "stageworld/checked_convert.h"

namespace {

constexpr uint16_t kHintPriority = 33272;
constexpr uint32_t kHintColor = 0xC8FFFFFFu;

}  // namespace

void DrawHoverHint(const cEnemyObjectBase& object, const char16_t* text) {
  if (object.Held || !object.IsMouseOver() || !g_Fonts[1]) return;
  g_Fonts[1]->DrawString(text, TruncateToInt(object.DrawPosition.x + 40.0f),
                         TruncateToInt(object.DrawPosition.y - 15.0f), kHintPriority, kHintColor);
}
