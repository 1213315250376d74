// The object world's frame as the puzzle scene runs it while robots walk, for tests of single kinds:
// cooldowns, activation, updates of objects and coins, interactions of objects, bullets and coins, and the
// common step; plus small helpers to place objects and count spawned effects.
#pragma once

#include <memory>

#include "stageworld/character_manager.h"

inline void StepWorld() {
  CharacterManager& world = cCharacterManagerObj;
  for (int& timer : g_CooldownTimers) {
    if (timer > 0) --timer;
  }
  world.ActivateInView();
  world.UpdateObjects();
  for (Coin& coin : world.CoinPool) {
    if (coin.Active) coin.Update();
  }
  world.InteractObjects();
  for (EnemyBullet& bullet : world.BulletPool) {
    if (bullet.Active) bullet.Interact();
  }
  world.UpdateCoins();
  for (size_t i = 0; i < world.StageObjects.size(); ++i) {
    if (world.StageObjects[i]->Active) world.StageObjects[i]->CommonStep();
  }
}

// The object a map id makes at the centre of board cell (column, row).
inline cEnemyObjectBase& MakeAtCell(int id, int column, int row, CreationValues values = {}) {
  cCharacterManagerObj.CreateObject(id, values, column * 80.0f + 40.0f, row * 80.0f + 40.0f);
  return *cCharacterManagerObj.StageObjects.back();
}

// A plain object of a kind number at (x, y), active and past its first frame.
inline cEnemyObjectBase& AddPlainObject(int kind, float x, float y) {
  auto object = std::make_unique<cEnemyObjectBase>();
  object->KindNumber = kind;
  object->Active = 1;
  object->FrameTimer = 1;
  object->SetPosition(x, y);
  cEnemyObjectBase& added = *object;
  cCharacterManagerObj.StageObjects.push_back(std::move(object));
  return added;
}

inline int CountEffects(int kind) {
  int count = 0;
  for (const cEffectRecord& r : cCharacterManagerObj.MainEffects) count += r.Active && r.Kind == kind;
  return count;
}
