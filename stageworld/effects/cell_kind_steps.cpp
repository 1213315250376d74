// The steps the effect kinds drawn from sheet cells share: drawing a cell, the angle as a rotation, spawning
// a child.
#include "stageworld/effects/cell_kind_list.h"

#include "engine/draw_queue.h"
#include "stageworld/cEffectRecord.h"
#include "stageworld/character_manager.h"

void DrawEffectCell(int slot, int cell, float x, float y, int rotation, float scaleX, float scaleY, uint32_t colour,
                    uint16_t priority, bool centred, int flip) {
  DrawCellEx(slot, cell, x, y, priority, rotation, flip, 0.5f, 0.5f, scaleX, scaleY, colour, 0, centred, 0.0f, 0.0f,
             1.0f, 1.0f);
}

int AngleTurn(const cEffectRecord& r) { return TurnOf(r.Angle); }

int QuarterPastAngle(const cEffectRecord& r) { return WrapTurn(TurnOf(r.Angle) + 16384); }

void SpawnChild(float x, float y, int kind, float speed, int angle, int subKind) {
  cCharacterManagerObj.CreateEffect(x, y, kind, speed, angle, subKind, 255, 0, 1.0f, 0.0f, 0);
}
