// Scroll path points: the follower's process-wide values and its step.
#include "stageworld/path_points.h"

#include <cmath>

#include "engine/angles_random.h"
#include "stageworld/character_manager.h"

PathFollowerState g_PathFollower;

namespace {

constexpr float kAxisReach = 80.0f;

bool Arrived(const PathFollowerState& f, float dx, float dy) {
  switch (f.ApproachMode) {
    case 1: return std::sqrt(dx * dx + dy * dy) <= 2.0f * f.ScrollSpeed;
    case 2: return std::fabs(dy) <= kAxisReach;
    case 3: return std::fabs(dx) <= kAxisReach;
    default: return false;  // an unknown mode never arrives
  }
}

}  // namespace

void FollowPathPoints() {
  PathFollowerState& f = g_PathFollower;
  // The next point is fixed for the whole step: one call advances the chain by one point at most.
  const int next = f.ReachedIndex + 1;
  bool found = false;
  const auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    const cEnemyObjectBase& point = *objects[i];
    if (point.KindNumber != kPathPointKind || point.ParameterA != static_cast<float>(f.Group) || point.State != next)
      continue;
    found = true;
    const float dx = point.DrawPosition.x - g_CameraX, dy = point.DrawPosition.y - g_CameraY;
    f.ScrollAngle = Atan2Float(dx, dy);
    if (!Arrived(f, dx, dy)) continue;
    f.ReachedIndex = next;
    f.ScrollSpeed = point.Speed;
    const int mode = point.KindInts[4];
    f.ApproachMode = (mode == 2 || mode == 3) ? mode : 1;
  }
  if (!found) {
    f.ScrollSpeed = 0.0f;
    f.ScrollAngle = 0;
  }
}

void ResetPathFollower() {
  g_PathFollower = PathFollowerState{};
}
