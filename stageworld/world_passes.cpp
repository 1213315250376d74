// The object world's per-frame passes: activation and culling against the view, update, interaction, the
// coin pass, the effect run and the erase of removed objects.
#include <algorithm>
#include <cstdint>

#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/object_grid.h"
#include "stageworld/piece_support.h"

namespace {

// The view rectangle the passes cull against, with the camera at its top-left corner.
struct ViewArea {
  float left, top, width, height;
};

ViewArea CurrentView() {
  return {g_CameraX, g_CameraY, g_ViewWidth, g_ViewHeight};
}

// The grid cell under a set-off piece, by the integer formula the activation pass has always used:
// ((int)x - 100) / 80, truncating. Off the board it names no grid cell (-1 left of x 21, 30 from x 2500),
// so the write is made only inside the grid; a wider type keeps the subtraction from overflowing.
void FreeCellUnder(const cEnemyObjectBase& object) {
  const int64_t column = (int64_t{TruncateToInt(object.DrawPosition.x)} - 100) / 80;
  const int64_t row = (int64_t{TruncateToInt(object.DrawPosition.y)} - 100) / 80;
  if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return;
  SetGridCell(static_cast<int>(column), static_cast<int>(row), 0);
}

void ActivateHitBoxes(std::vector<std::unique_ptr<cMapHitObjectBase>>& boxes, const ViewArea& view) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    cMapHitObjectBase& box = *boxes[i];
    const float hw = static_cast<float>(box.ActivationHalfWidth);
    const float hh = static_cast<float>(box.ActivationHalfHeight);
    const bool inside = box.Centre.x >= view.left - 120 - hw && box.Centre.x < view.left + view.width + 120 + hw &&
                        box.Centre.y >= view.top - 120 - hh && box.Centre.y < view.top + view.height + 120 + hh;
    box.Active = inside ? 1 : 0;
  }
}

// Effects test their bottom edge without the half height, as the game always has.
// The view's edges are taken once, each sum in the order the test has always added it (the byte stores below
// could alias the view, so the compiler would otherwise read it again for every record).
void ActivateEffects(std::vector<cEffectRecord>& pool, const ViewArea& view) {
  const float left = view.left - 40, right = view.left + view.width + 120;
  const float top = view.top - 40, bottom = view.top + view.height + 120;
  for (cEffectRecord& record : pool) {
    if (record.Persistent) {
      record.Active = 1;
      continue;
    }
    const float hw = static_cast<float>(record.HalfWidth);
    const float hh = static_cast<float>(record.HalfHeight);
    const bool inside = record.X >= left - hw && record.X < right + hw && record.Y >= top - hh && record.Y < bottom;
    record.Active = inside ? 1 : 0;
    if (!inside) record.Kind = kEffectNone;
  }
}

void DeactivateBullet(EnemyBullet& bullet) {
  bullet.TravelledDistance = 0.0f;
  bullet.RunState = 0;
  bullet.Facing = 0;
  bullet.Active = 0;
}

void CullBullets(std::vector<EnemyBullet>& bullets, const ViewArea& view) {
  const float viewRight = g_ViewBounds[1];
  for (EnemyBullet& bullet : bullets) {
    if (!bullet.Active || !bullet.OffScreenCull) continue;
    const float x = bullet.DrawPosition.x, y = bullet.DrawPosition.y;
    if (x <= view.left - 300 || x > viewRight + 300 || y <= view.top - 300 || y > view.top + view.height + 300) {
      DeactivateBullet(bullet);
    }
  }
}

// The player's bomb is made active near the view but never deactivated here.
void KeepPlayerBombActive(const ViewArea& view) {
  cEnemyObjectBase* bomb = PlayerBombObject;
  if (!bomb) return;
  const float x = bomb->DrawPosition.x, y = bomb->DrawPosition.y;
  if (x >= view.left - 40 - bomb->HalfWidth && x < view.left + view.width + 120 + bomb->HalfWidth &&
      y >= view.top - 40 - bomb->HalfHeight && y < view.top + view.height + 120 + bomb->HalfHeight) {
    bomb->Active = 1;
  }
}

}  // namespace

void CharacterManager::ActivateInView() {
  const ViewArea view = CurrentView();
  for (size_t i = 0; i < StageObjects.size(); ++i) {
    cEnemyObjectBase& object = *StageObjects[i];
    ++object.FrameTimer;
    object.Active = 1;
    // A used-up robot or attribute piece gives up no cell: the robot never held one, and an applied
    // attribute piece stands on its target's cell, which the target keeps.
    const bool keepsCell = object.KindNumber == piece_kinds::kRobot || object.KindNumber == piece_kinds::kAttributeAdd;
    if (object.RunState == run_state::kUsedUp && !keepsCell) {
      FreeCellUnder(object);
    }
  }
  ActivateHitBoxes(HitBoxes, view);
  ActivateEffects(MainEffects, view);
  ActivateEffects(SecondEffects, view);
  CullBullets(BulletPool, view);
  KeepPlayerBombActive(view);
}

void CharacterManager::UpdateObjects() {
  if (g_FreezeFrames > 0) return;
  UpdatePassIndexScope index;  // for the robots' piece passes
  for (size_t i = 0; i < StageObjects.size(); ++i) {
    cEnemyObjectBase& object = *StageObjects[i];
    if (!object.Active) continue;
    const bool waiting = object.Respawner && object.FrameTimer <= 0;
    if (!waiting && object.StunFrames <= 0 && object.HitPoints > 0.0f) {
      index.BeforeUpdate();
      object.Update();
      index.AfterUpdate(i);
    } else if (waiting && object.FrameTimer == -60) {
      // One second before the respawn.
      CreateEffect(object.DrawPosition.x, object.DrawPosition.y, kEffect104Whirl, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
    }
  }
  for (size_t i = 0; i < BulletPool.size(); ++i) {
    if (BulletPool[i].Active) BulletPool[i].Update();
  }
}

void CharacterManager::InteractObjects() {
  for (size_t i = 0; i < StageObjects.size(); ++i) {
    cEnemyObjectBase& object = *StageObjects[i];
    if (!object.Active || object.HitPoints <= 0.0f) continue;
    if (object.Respawner && object.FrameTimer <= 0) continue;
    object.ClearContacts();
  }
  for (size_t i = 0; i < StageObjects.size(); ++i) {
    cEnemyObjectBase& object = *StageObjects[i];
    if (object.Active && object.FrameTimer > 0) object.Interact();
  }
}

void CharacterManager::InteractBullets() {
  const PassGridScope grid;
  for (size_t i = 0; i < BulletPool.size(); ++i) {
    if (BulletPool[i].Active) BulletPool[i].Interact();
  }
}

void CharacterManager::UpdateCoins() {
  const PassGridScope grid;
  for (size_t i = 0; i < CoinPool.size(); ++i) {
    Coin& coin = CoinPool[i];
    if (!coin.Active) continue;
    coin.ClearContacts();
    coin.Interact();
  }
}

void CharacterManager::EraseRemovedObjects() {
  std::erase_if(StageObjects, [](const std::unique_ptr<cEnemyObjectBase>& object) {
    if (!object->RemovalFlag) return false;
    // The bomb pointers must not outlive the object they name.
    if (PlayerBombObject == object.get()) PlayerBombObject = nullptr;
    if (PlayerBombCompanion == object.get()) PlayerBombCompanion = nullptr;
    return true;
  });
  std::erase_if(HitBoxes, [](const std::unique_ptr<cMapHitObjectBase>& box) { return box->RemovalFlag != 0; });
}

void CharacterManager::DeactivateBullets() {
  for (EnemyBullet& bullet : BulletPool) {
    bullet.FrameTimer = 0;
    bullet.AnimationCounter = 0;
    bullet.RunState = 0;
    bullet.Facing = 0;
    bullet.Active = 0;
  }
}

void RunEffects() {
  CharacterManager& world = cCharacterManagerObj;
  // The frame counters stand still while frozen and on odd slow-motion frames; the records still run.
  const bool advance = g_FreezeFrames <= 0 && g_SlowMotionCounter % 2 == 0;
  for (size_t i = 0; i < world.MainEffects.size(); ++i) {
    cEffectRecord& record = world.MainEffects[i];
    if (!record.Active) continue;
    if (advance) ++record.FrameCounter;
    record.UpdateAndDraw();
  }
  for (size_t i = 0; i < world.SecondEffects.size(); ++i) {
    cEffectRecord& record = world.SecondEffects[i];
    if (!record.Active) continue;
    ++record.FrameCounter;
    record.UpdateAndDraw();
  }
}

void ClearEffects() {
  for (cEffectRecord& record : cCharacterManagerObj.MainEffects) {
    record.Age = 0;
    record.FrameCounter = 0;
    record.Alpha = 255;
    record.Active = 0;
    record.Persistent = 0;
    record.Kind = kEffectNone;
  }
}
