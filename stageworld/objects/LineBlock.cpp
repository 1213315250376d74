// The rail block: rides the rail posts and carries the player record.
#include "stageworld/objects/LineBlock.h"

#include "engine/sound_player.h"
#include "records/player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr int kKindRailCorner = 50;
constexpr int kKindRailPost = 51;
constexpr int kReturnWait = 40;  // frames without the player before a return-mode block stops

bool AtSamePlace(const cEnemyObjectBase& a, const cEnemyObjectBase& b) {
  return a.Position.x == b.Position.x && a.Position.y == b.Position.y;
}

// The direction a corner turns a block coming in `state`, or 0 for a corner it does not take.
int TurnAtCorner(int state, int corner) {
  switch (state * 10 + corner) {
    case 21: return 6;
    case 23: return 4;
    case 41: return 8;
    case 47: return 2;
    case 63: return 8;
    case 69: return 2;
    case 87: return 6;
    case 89: return 4;
    default: return 0;
  }
}

void ResetCorners() {
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    if (o->KindNumber == kKindRailCorner) o->ParameterA = 0.0f;
  }
}

bool PlayerTouches(const ObjectBox& b) {
  const cPlayer& p = g_Player;
  const auto within = [&b](float y) { return y >= b.top && y <= b.bottom; };
  return PlayerOverlapsHorizontally(b) && (within(p.BoxBottom) || within(p.BoxTop));
}

}  // namespace

// The box is half the half sizes around the position: 60 x 30 from the factory's 60 x 30 half sizes.
void LineBlock::UpdateBox() {
  Box = {Position.y - HalfHeight / 2, Position.x - HalfWidth / 2, Position.x + HalfWidth / 2, Position.y + HalfHeight / 2};
}

void LineBlock::Update() {
  Step = KindInts[1];
  const float k = static_cast<float>(Step);
  switch (State) {
    case 0:
      FrameTimer = 0;
      Speed = VerticalSpeed = 0.0f;
      break;
    case facing::kUp: RideUp(k); break;
    case facing::kDown: RideDown(k); break;
    case facing::kLeft:
    case facing::kRight: RideAcross(State == facing::kLeft ? -k : k); break;
    case 10:
      if (VerticalSpeed < 9.0f) VerticalSpeed += 0.1f;
      break;
    default: break;
  }
  Position.x += Speed;
  Position.y += VerticalSpeed;
  UpdateBox();
}

// The rider is kept on the block's top (as landing puts it) at the top this frame's step leads to.
void LineBlock::RideUp(float k) {
  Speed = 0.0f;
  VerticalSpeed = -k;
  if (!Riding) return;
  cPlayer& p = g_Player;
  if (p.VelocityY != -6.0f) {
    p.SafePositionY -= k;
    p.PositionY -= k;
    g_CameraY -= k;
  }
  if (p.VelocityY != 6.0f) {
    p.VelocityY += VerticalSpeed;
    p.SafePositionY = Box.top + VerticalSpeed - static_cast<float>(p.HalfHeight);
    g_CameraY += k;
  }
}

void LineBlock::RideDown(float k) {
  Speed = 0.0f;
  VerticalSpeed = k;
  if (!Riding) return;
  cPlayer& p = g_Player;
  p.VelocityY += k;
  p.SafePositionY += 2.0f * k;
  p.PositionY += k;
  g_CameraY += 2.0f * k;
}

void LineBlock::RideAcross(float speed) {
  VerticalSpeed = 0.0f;
  Speed = speed;
  if (!Riding) return;
  cPlayer& p = g_Player;
  if (p.WallFlags[0] == 0) {
    p.SafePositionX += Speed;
    g_CameraX += Speed;
  } else if (p.WallFlags[2] || p.WallFlags[1] || p.WallFlags[3]) {
    p.VelocityX -= Speed;
    p.WallFlags[3] = 0;
    g_CameraX -= Speed;
  }
}

void LineBlock::Interact() {
  bool soundPlayed = false;
  if (LandPlayerOn(Box) && !Started && StoredState == 0) {
    PlaySe(g_SeLiftOn);
    soundPlayed = true;
    Start();
  }
  CatchRisingPlayer();
  if (KindInts[6] != 0) ReturnMode(soundPlayed);
  if (Started) FollowRail();
  Riding = PlayerOverlapsHorizontally(Box) && g_Player.BoxBottom == Box.top ? 1 : 0;
  RefreshPlayerBox();
}

// The first landing starts the block in the direction of the post it lies on.
void LineBlock::Start() {
  Started = 1;
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    if (o->KindNumber == kKindRailPost) {
      FrameTimer = 0;
      const ObjectBox post{o->DrawPosition.y - o->HalfHeight, o->DrawPosition.x - o->HalfWidth,
                           o->DrawPosition.x + o->HalfWidth, o->DrawPosition.y + o->HalfHeight};
      if (post.right > Box.left && post.left < Box.right && post.bottom > Box.top && post.top < Box.bottom) {
        State = o->State;
      }
    } else if (o->KindNumber == kKindRailCorner) {
      o->ParameterA = 0.0f;
    }
  }
}

void LineBlock::CatchRisingPlayer() {
  const cPlayer& p = g_Player;
  const float half = static_cast<float>(p.HalfHeight);
  if (!PlayerOverlapsHorizontally(Box) || Box.bottom < p.BoxTop || Box.bottom > p.SafePositionY) return;
  if (Box.bottom > half + p.PositionY + 13.0f || !(p.VelocityY < 0.0f) || !(VerticalSpeed > 0.0f)) return;
  g_Player.StandOnSurface(half + 13.0f + VerticalSpeed + Box.bottom);
}

// A return-mode block waits for the player: 40 frames after the player leaves it stops, keeping its
// direction, and resumes it when the player touches it again.
void LineBlock::ReturnMode(bool soundPlayed) {
  if (PlayerTouches(Box)) {
    AwayCounter = 0;
    if (Started) return;
    if (!soundPlayed) PlaySe(g_SeLiftOn);
    Started = 1;
    if (StoredState != 0) State = StoredState;
    return;
  }
  if (AwayCounter < kReturnWait) ++AwayCounter;
  if (!Started || AwayCounter < kReturnWait) return;
  StoredState = State;
  Started = 0;
  StoredSpeed = TruncateToInt(Speed != 0.0f ? Speed : VerticalSpeed);
  State = 0;
  Speed = VerticalSpeed = 0.0f;
}

// Posts and corners turn the block only when it stands exactly on them.
void LineBlock::FollowRail() {
  auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    const cEnemyObjectBase& o = *objects[i];
    if (!AtSamePlace(o, *this)) continue;
    if (o.KindNumber == kKindRailPost) {
      State = o.State;
      FrameTimer = 0;
      ResetCorners();
    } else if (o.KindNumber == kKindRailCorner && o.ParameterA == 0.0f) {
      const int turned = TurnAtCorner(State, o.State);
      if (turned != 0) State = turned;
      FrameTimer = 0;
    }
  }
}
