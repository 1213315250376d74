// The breakable block: breaks when an explosion hits it.
#include "stageworld/objects/BrakeBlock.h"

#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

// Only the strongest bullets (damage 8 and 9) break the block.
void BrakeBlock::Interact() {
  CheckBulletHits();
  if (LastHitDamage != 8 && LastHitDamage != 9) return;
  PlaySe(g_SeBreakBlock);
  RemovalFlag = 1;
  SetBoardCellUnder(DrawPosition, 0);
  for (int i = 0; i < 4; ++i) {
    cCharacterManagerObj.CreateEffect(DrawPosition.x, DrawPosition.y, kEffect7FallingShard, 5.0f, RandomAngle(), 3, 255, 0, 1.0f, 0.0f, 0);
  }
}

void BrakeBlock::DrawSelf() {
  DrawCell(kBreakableSheetSet, 0, DrawPosition.x, DrawPosition.y, 39767, 0, Scale, Scale,
           PackArgb(255, Red, Green, Blue), 0, true, 0, 0, 0, 0);
}
