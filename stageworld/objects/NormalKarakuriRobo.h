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
  int PushDirection = 0;  // a facing: 2, 4, 6 or 8
  int RobotAlpha = 255;
  float JumpVelocity = 0.0f;  // added to the draw offset y each frame
  int JumpCountdown = 0;       // frames left of a jump

  ~NormalKarakuriRobo() override;
  void Update() override;
  void Interact() override;
  void DrawSelf() override;
  // Shifts the trail by one and stores the position and draw offset in entry 0.
  void RecordTrail();

 private:
  void UpdateEdit();       // the robot base in the edit sub-state
  void UpdateIdle();
  void UpdateRunning();
  void UpdateTurnAndWarp();
  void FollowTrail();      // places the carried onigiri on the trail
  // The piece pass: what each other object does to a running robot.
  void PiecePass();
  ObjectBox PassArea() const;
  void Meet(cEnemyObjectBase& other);
  void MeetGear(cEnemyObjectBase& gear);
  void MeetTouchBrake(cEnemyObjectBase& block);
  void MeetOnigiri(cEnemyObjectBase& onigiri);
  void MeetOttilie(cEnemyObjectBase& ottilie);
  void MeetHazard(cEnemyObjectBase& hazard);
  void MeetWarp(cEnemyObjectBase& warp);
  void MeetBelt(cEnemyObjectBase& belt);
  void MeetBoundFloor(cEnemyObjectBase& floor);
  void Reverse();          // turns back on the spot (4 <-> 6, 2 <-> 8)
  // The edit draw: symbols, hover highlight, start hint and the direction ghost.
  void DrawIdle();
  void DrawGhost();
  void DrawDestroyed();
  void DrawSprite(float sx, uint16_t priority, int angle, bool bob);
};

// The robot's facing angle for a direction (2 down, 4 left, 6 right, 8 up); 0 for anything else.
int RobotFacingOf(int direction);
