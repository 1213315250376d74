// One 80 x 80 cell of a stage map's chip layer: a hit box that objects collide with and the grid marks.
// The object world owns the boxes of the loaded stage.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class cMapHitObjectBase {
 public:
  int Kind = 0;  // the chip value; chips 2..5 become kind 1
  Vec2f Centre;
  int SubKind = 0;
  int HalfSize = 40;
  int Size = 40;
  int State = 0;  // above 1: neither drawn nor marked in the grid on undo
  int Tile = 0;
  uint8_t Active = 0;  // inside the view area
  CellPos Cell;
  ObjectBox Box;
  uint8_t Solid = 0;
  uint8_t Solid2 = 0;
  uint8_t OneWay = 0;
  int SideFlags[2] = {};
  uint8_t RemovalFlag = 0;
  uint8_t SwitchSolid = 0;
  int ActivationHalfWidth = 40, ActivationHalfHeight = 40;
  int SubKindUndo[kUndoSteps] = {};
  int StateUndo[kUndoSteps] = {};

  virtual ~cMapHitObjectBase() = default;
  virtual void PlaceAtCell(int column, int row);
  virtual void SetCentre(float x, float y);
  virtual void Draw();
  virtual void ReservedHook3();
};
