// The karakuri robot: walks the board once started, reacts to the pieces, carries onigiri to Ottilie.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class NormalKarakuriRobo : public cEnemyObjectBase {
 public:
  static constexpr int kTrailLength = 100;
  float BobOffset = 0.0f;  // added to the sprite's y while running
  uint8_t BaseSeen = 0;    // a robot base has been seen in edit mode
  // The robot's last 100 trail records, newest first.
  float TrailX[kTrailLength] = {};
  float TrailY[kTrailLength] = {};
  float TrailOffset[kTrailLength] = {};
  Vec2f WarpDestination;
  Vec2f GhostPosition;
  int GhostAngle = 0;
  int GhostAlpha = 0;
  int GhostCounter = 0;
  int PushCounter = 0;    // frames left of a belt push
  int PushDirection = 0;  // 2, 4, 6 or 8
  int RobotAlpha = 255;
  float JumpVelocity = 0.0f;  // added to the draw offset y each frame
  int JumpCountdown = 0;       // frames left of a jump

  ~NormalKarakuriRobo() override;
  void Update() override;
  void Interact() override;
  void DrawSelf() override;
  // Shifts the trail by one and stores the position and draw offset in entry 0.
  void RecordTrail();
};
