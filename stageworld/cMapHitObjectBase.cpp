// Map hit boxes: placement and the tile draw, which also switches a switch block's solidity.
#include "stageworld/cMapHitObjectBase.h"

#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "stageworld/checked_convert.h"

namespace {
constexpr uint16_t kTilePriority = 40767;
constexpr uint32_t kTileColor = 0xFF404040;
}  // namespace

void cMapHitObjectBase::PlaceAtCell(int column, int row) {
  Cell = {column, row};
  // Wide arithmetic: a cell from a file may be far beyond the board.
  const double x = double(column) * 80.0 + 40.0 + g_MapOrigin[0];
  const double y = double(row) * 80.0 + 40.0 + g_MapOrigin[1];
  SetCentre(static_cast<float>(x), static_cast<float>(y));
}

void cMapHitObjectBase::SetCentre(float x, float y) {
  Centre = {x, y};
  const float half = static_cast<float>(HalfSize);
  Box = {y - half, x - half, x + half, y + half};
}

void cMapHitObjectBase::Draw() {
  if (State > 1) return;
  ActivationHalfWidth = ActivationHalfHeight = 40;
  if (Kind == 1) {
    Tile = SubKind == 0 ? 1 : (SubKind >= 2 && SubKind <= 5 ? SubKind : Tile);
  } else if (Kind == 21) {
    if (SubKind == 0) {
      Tile = 21;
      SwitchSolid = 0;
    } else if (SubKind == 10) {
      Tile = 0;
      SwitchSolid = 1;
    }
  }
  if (Tile < 1) return;
  const SpriteRect source{400, 240, 80, 80};
  const SpriteRect destination{static_cast<float>(TruncateToInt(Centre.x - 40.0f)),
                               static_cast<float>(TruncateToInt(Centre.y - 40.0f)), 80, 80};
  DrawImageEx(kObjectSheetSet, source, destination, kTilePriority, 0, 0.5f, 0.5f, kTileColor, 0);
}

void cMapHitObjectBase::ReservedHook3() {}
