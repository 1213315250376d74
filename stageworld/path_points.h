// Scroll path points: a chain of stage objects of kind number 225 (parameter A the group, state the place
// in the chain 1, 2, 3 ..., speed the scroll speed from that point on, kind integer 5 the approach mode
// toward the next point). FollowPathPoints measures the way from the camera to the next point of the group
// and advances the chain on arrival. The factory makes no kind 225, so in this game the chain stays empty.
#pragma once

inline constexpr int kPathPointKind = 225;

// Approach modes: 1 both axes (straight distance within two frames of scroll), 2 vertical distance only,
// 3 horizontal distance only (within 80 pixels each).
struct PathFollowerState {
  int Group = 0;
  int ReachedIndex = 0;    // the last point reached; the next is ReachedIndex + 1
  float ScrollSpeed = 0.0f;
  int ScrollAngle = 0;     // turn units, from the camera toward the next point
  int ApproachMode = 1;
};

extern PathFollowerState g_PathFollower;

// One step of the follower against the camera (g_CameraX, g_CameraY). Without a next point of the group
// the scroll speed and angle become 0.
void FollowPathPoints();
// For tests and restarts: the follower back to its start values.
void ResetPathFollower();
