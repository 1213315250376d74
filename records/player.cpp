// The player record: its program-start values, the per-attempt and per-stage resets and the start point.
#include "records/player.h"

cPlayer g_Player;

namespace {

// Box edges from the centre and half sizes: the construction values (200, 80) with half sizes 13
// and 24 give left 187, right 213, top 56, bottom 104.
void SetBoxAround(cPlayer& p, float x, float y) {
  p.BoxTop = y - static_cast<float>(p.HalfHeight);
  p.BoxLeft = x - static_cast<float>(p.HalfWidth);
  p.BoxRight = x + static_cast<float>(p.HalfWidth);
  p.BoxBottom = y + static_cast<float>(p.HalfHeight);
}

// Every entry of the four-entry history takes the current position, so no entry is left over from
// an earlier place.
void SetPreviousPositions(cPlayer& p) {
  for (int i = 0; i < 4; ++i) {
    p.PreviousX[i] = p.PositionX;
    p.PreviousY[i] = p.PositionY;
  }
}

}  // namespace

void ConstructPlayerGlobal() {
  g_Player = cPlayer{};
  cPlayer& p = g_Player;
  // MaxHitPoints and HitPoints both start at 10; ResetPlayerState later refills HitPoints from
  // MaxHitPoints, which a save load may replace.
  p.MaxHitPoints = p.HitPoints = 10;
  p.Level = 1;
  p.Power = 10.0f;
  p.NextLevel = 10;
  p.GaugeMax = p.Gauge = 50;
  p.Scale = 1.0f;
  p.SafePositionX = p.PositionX = p.CheckpointX = 200.0f;
  p.SafePositionY = p.PositionY = p.CheckpointY = 80.0f;
  p.HalfWidth = p.BaseHalfWidth = 13;
  p.HalfHeight = p.BaseHalfHeight = 24;
  p.Radius = p.BaseRadius = 13;
  SetBoxAround(p, p.PositionX, p.PositionY);
  p.InvulnerabilityLength = 100;
  p.BoundAction = [] { g_Player.ButtonAction(); };
  p.Red = p.Green = p.Blue = 64;
}

void ResetPlayerState() {
  cPlayer& p = g_Player;
  p.TargetX = p.TargetY = 0.0f;
  p.Hurt = 0;
  p.ActionRunning = p.ActionCounter = 0;
  p.GuardTimer = 0;
  p.BoundAction = [] { g_Player.ButtonAction(); };
  p.HitPoints = p.MaxHitPoints;
}

void cPlayer::SetStartPosition(int& x, int& y) {
  // The positions are assigned before SetBoxAround and SetPreviousPositions, because both read
  // PositionX and PositionY.
  SafePositionX = PositionX = StartX = static_cast<float>(x);
  SafePositionY = PositionY = StartY = static_cast<float>(y);
  SetBoxAround(*this, PositionX, PositionY);
  SetPreviousPositions(*this);
}

void cPlayer::ResetForStage() {
  // Motion, contact flags and counters are cleared; position, hit points and experience are kept.
  VelocityX = VelocityY = 0.0f;
  ActionRunning = ActionCounter = 0;
  StandingOnBlock = OnGround = LadderGrip = SpikeDown = Guard = 0;
  for (uint8_t& flag : WallFlags) flag = 0;
  GuardTimer = Pose = 0;
  ActionValues[0] = ActionValues[1] = 0.0f;
  StaffRollStarted = 0;
  InvulnerableFrames = 0;
  MotionFlags = 0;
  // The box collapses to the centre until a new program start restores the construction values.
  HalfWidth = HalfHeight = 0;
  Scale = 1.0f;
  Red = Green = Blue = 64;
  ActionValue = 7.0f;
  SetPreviousPositions(*this);
}
