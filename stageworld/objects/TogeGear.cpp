// The spiked gear: moves after a delay and removes what it touches.
#include "stageworld/objects/TogeGear.h"

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

namespace {

bool Untouchable(int kindNumber) {
  return kindNumber == 200 || kindNumber == 202 || kindNumber == 210 || kindNumber == 211 || kindNumber == 213;
}

bool Within(const Vec2f& a, const Vec2f& b, float distance) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy <= distance * distance;
}

// The sound and fifteen pairs of sparks of one thing the gear destroys.
void Shred(const Vec2f& at) {
  PlaySe(g_SeCrystalBreak);
  for (int i = 0; i < 15; ++i) {
    for (int subKind : {4, 0}) {
      cCharacterManagerObj.CreateEffect(at.x, at.y, kEffect57SheetParticle, RandomFloat(8.0f, 18.0f), RandomAngle(), subKind, 255, 0, 1.0f,
                                        0.0f, 0);
    }
  }
}

}  // namespace

void TogeGear::Update() {
  if (static_cast<float>(FrameTimer) >= ParameterB) MoveByAngleKeepVy();
}

// Whatever the gear touches is destroyed at once, whatever its hit points. The cell freed is the
// victim's own, so a destroyed block or wall no longer holds its board cell.
void TogeGear::Interact() {
  auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& other = *objects[i];
    if (other.Serial == Serial || Untouchable(other.KindNumber)) continue;
    if (!Within(other.Position, Position, other.Radius + Radius)) continue;
    other.RemovalFlag = 1;
    Shred(other.DrawPosition);
    if (other.IgnoresSolidObjects && (other.Solid || other.OneWay)) SetBoardCellUnder(other.DrawPosition, 0);
  }
  auto& boxes = cCharacterManagerObj.HitBoxes;
  for (size_t i = 0; i < boxes.size(); ++i) {
    cMapHitObjectBase& box = *boxes[i];
    if (!(box.Solid || box.OneWay)) continue;
    if (!Within(box.Centre, Position, static_cast<float>(box.Size) + Radius)) continue;
    box.RemovalFlag = 1;
    Shred(box.Centre);
    SetBoardCellUnder(box.Centre, 0);
  }
}

void TogeGear::DrawSelf() {
  if (static_cast<float>(FrameTimer) >= ParameterB) DrawAngle = AdvanceAngle(DrawAngle, 1200.0);
  DrawCellEx(kSpikeGearSheetSet, 0, DrawPosition.x - 20.0f, DrawPosition.y - 30.0f, 40267, DrawAngle, 0, 0.5f, 0.5f,
             1.0f, 1.0f, PackArgb(255, Red, Green, Blue), 0, false, 0, 0, 0, 0);
}
