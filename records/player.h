// The one player record (g_Player): the start point a map sets, hit points, experience and level, the
// values the save slot copies, and the position and box objects aim at, in virtual-screen pixels. Its
// resets are in records/player.cpp; what it does in the world, in stageworld/player_actions.cpp.
#pragma once

#include <cstdint>
#include <functional>

class cPlayer {
 public:
  int MaxHitPoints = 0;  // copied to and from the save slot
  int HitPoints = 0;
  int Level = 0;
  float Power = 0.0f;  // the growth value the save slot keeps
  unsigned Experience = 0;
  unsigned NextLevel = 0;  // experience needed for the next level
  int LastGains[10] = {};  // a ring of the last ten experience gains
  int LastGainIndex = 0;   // next slot of the ring, 0..9
  int GaugeMax = 0, Gauge = 0;
  float Scale = 0.0f;
  float SafePositionX = 0.0f, SafePositionY = 0.0f;  // the logical centre lifts and ladders move
  float PositionX = 0.0f;
  float PositionY = 0.0f;
  float TargetX = 0.0f, TargetY = 0.0f;  // an alternative aim point of the distance queries
  float CheckpointX = 0.0f, CheckpointY = 0.0f;
  float StartX = 0.0f, StartY = 0.0f;
  uint8_t DistanceOff = 0;  // while 1 the distance queries report 9,999
  float PreviousX[4] = {}, PreviousY[4] = {};
  float VelocityX = 0.0f, VelocityY = 0.0f;
  float BoxTop = 0.0f, BoxLeft = 0.0f, BoxRight = 0.0f, BoxBottom = 0.0f;
  int HalfWidth = 0, HalfHeight = 0;
  int BaseHalfWidth = 0, BaseHalfHeight = 0;
  int Radius = 0, BaseRadius = 0;
  float VerticalAimOffset = 0.0f;
  uint8_t Hurt = 0;
  int InvulnerabilityLength = 0;
  int InvulnerableFrames = 0;
  int ExtraInvulnerableFrames = 0;  // a second invulnerability counter; blocks hits while above 0
  int MotionFlags = 0;  // bit 0 survives hits
  int ActionRunning = 0, ActionCounter = 0;
  std::function<void()> BoundAction;  // stored, never invoked
  int Red = 0, Green = 0, Blue = 0;
  // Action-mode values the riding blocks and spikes read; nothing but the riding blocks sets them here.
  uint8_t StandingOnBlock = 0;
  uint8_t OnGround = 0;
  uint8_t LadderGrip = 0;
  uint8_t WallFlags[4] = {};
  uint8_t SpikeDown = 0;
  int GuardTimer = 0;
  uint8_t Guard = 0;
  int Pose = 0;
  float ActionValue = 0.0f;  // 7.0 after each stage reset
  float ActionValues[2] = {};  // cleared when the button action ends
  // The staff roll of this stage has started (it raises the progress mark and times its roll once).
  uint8_t StaffRollStarted = 0;

  virtual ~cPlayer() = default;
  // Start point, position and box at (x, y); all four previous positions too.
  virtual void SetStartPosition(int& x, int& y);

  void ResetForStage();
  // Adds experience; at most one level per call. Values out of range saturate instead of wrapping.
  void GainExperience(unsigned value);
  void ButtonAction();
  // A hit, taken only in the edit sub-state and outside the invulnerable frames; at 0 hit points it
  // starts the stage's failure sequence when the current slot has a life left.
  void TakeDamage(int amount);
  // Stands the player's logical centre on a surface at y (a rail block's bottom seen from below); returns
  // the new landing counter.
  int StandOnSurface(float y);
};

extern cPlayer g_Player;

// g_Player to its program-start values.
void ConstructPlayerGlobal();
// Per attempt: clears the aim point, the hurt flag and the action counters, binds the button action and
// refills the hit points.
void ResetPlayerState();
