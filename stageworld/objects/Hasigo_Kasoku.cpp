// The accelerating ladder: runs once gripped.
#include "stageworld/objects/Hasigo_Kasoku.h"

#include <algorithm>

#include "engine/angles_random.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "records/player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr float kTopSpeed = 10.0f;

// Strict comparisons: a player box that only touches an edge of the ladder does not overlap it.
bool Overlaps(const ObjectBox& a) {
  const cPlayer& p = g_Player;
  return p.BoxRight > a.left && p.BoxLeft < a.right && p.BoxBottom > a.top && p.BoxTop < a.bottom;
}

}  // namespace

void Hasigo_Kasoku::Update() {
  // Downed by spikes, the ladder goes back to its spawn point and waits to be gripped again.
  if (g_Player.SpikeDown) {
    VerticalSpeed = 0.0f;
    SetPosition(SpawnPoint.x, SpawnPoint.y);
    State = hasigo_kasoku_state::kWaiting;
    Speed = 0.0f;
    Started = 0;
  }
  // A zero parameter B becomes 180, so by default a run lasts 180 frames.
  if (State == hasigo_kasoku_state::kWaiting && ParameterB == 0.0f) ParameterB = 180.0f;
  if (State == hasigo_kasoku_state::kRunning) Run();
  if (State == hasigo_kasoku_state::kStopped) {
    Speed = 0.0f;
    if (g_Player.SpikeDown) {
      State = hasigo_kasoku_state::kWaiting;
      FrameTimer = 0;
      PlayerOn = 0;
      SetPosition(SpawnPoint.x, SpawnPoint.y);
      cCharacterManagerObj.CreateEffect(DrawPosition.x, DrawPosition.y, kEffect104Whirl, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
      Started = 0;
    }
  }
  UpdateBox();
  RefreshPlayerBox();
}

// One rung of 60 px per unit of kind integer 5, which comes from the stage file: the product is taken in
// floating point, so no integer overflows.
void Hasigo_Kasoku::UpdateBox() {
  Box.top = Position.y - 20.0f;
  Box.bottom = Position.y + 20.0f + static_cast<float>(KindInts[4]) * 60.0f;
  Box.left = Position.x - 20.0f;
  Box.right = Position.x + 20.0f;
}

void Hasigo_Kasoku::Run() {
  // Speed grows by 0.2 a frame, so from rest it reaches the top speed of 10 after 50 frames.
  Speed = std::min(Speed + 0.2f, kTopSpeed);
  const int a = AngleOfParameterA();
  const float stepX = Cos16(a) * Speed, stepY = Sin16(a) * Speed;
  Position.x += stepX;
  Position.y += stepY;
  cPlayer& p = g_Player;
  if (PlayerOn) {
    // In slow motion the rider's safe position takes only half of the ladder's step.
    const float share = g_SlowMotionCounter >= 1 ? 0.5f : 1.0f;
    p.SafePositionX += stepX * share;
    p.SafePositionY += stepY * share;
    if (p.OnGround) {
      p.VelocityX = stepX;
      // Right is checked first, so holding both directions adds 3 px to the right.
      if (g_ButtonHoldFrames[kButtonIndexRight] > 0) {
        p.VelocityX += 3.0f;
      } else if (g_ButtonHoldFrames[kButtonIndexLeft] > 0) {
        p.VelocityX -= 3.0f;
      }
      // Once the step reaches 1 px downward, only the sine of the heading is added and not the
      // whole step.
      p.VelocityY += stepY >= 1.0f ? Sin16(a) : stepY;
    }
  }
  // FrameTimer is set to 0 when the run starts, so parameter B counts the frames of the run.
  if (static_cast<float>(FrameTimer) >= ParameterB) State = hasigo_kasoku_state::kStopped;
}

int Hasigo_Kasoku::AngleOfParameterA() const {
  // Parameter A is wrapped into the angle range first and then truncated to an integer heading.
  return TruncateToInt(WrapAngle(ParameterA));
}

void Hasigo_Kasoku::Interact() {
  // The first grip while overlapping starts the run and plays the lift sound; Started keeps a
  // second grip from starting it again.
  if (Overlaps(Box) && !Started && g_Player.LadderGrip) {
    PlaySe(g_SeLiftOn);
    Started = 1;
    State = hasigo_kasoku_state::kRunning;
    FrameTimer = 0;
  }
  // Checked every frame, so letting go of the grip or leaving the box stops the ladder carrying
  // the player.
  if (Started) PlayerOn = Overlaps(Box) && g_Player.LadderGrip ? 1 : 0;
}
