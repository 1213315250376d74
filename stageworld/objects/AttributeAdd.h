// The attribute piece: dropped onto another piece it makes it rotatable, movable or fragile.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

// The edit attribute a target has after receiving `own` (0 fixed, 1 rotatable, 2 movable, 3 both).
int MergeAttribute(int own, int target);

class AttributeAdd : public cEnemyObjectBase {
 public:
  uint8_t Blocked = 0;  // held over an object it cannot change

  void Update() override;
  void Interact() final {}
  void DrawSelf() override;

 private:
  bool OverRefusingObject() const;
  void Release();
  bool GiveAttributes();
};
