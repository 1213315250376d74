// The movement and collision layer of stage objects: movers, gravity, the push-out from solids, the
// landing bounce, contact flags, the bullet hit test and the player queries.
#include "stageworld/cEnemyObjectBase.h"

void cEnemyObjectBase::ActionStep() {}
void cEnemyObjectBase::MoveByAngle() {}
void cEnemyObjectBase::PatrolHorizontal(float) {}
void cEnemyObjectBase::PatrolVertical(float) {}
void cEnemyObjectBase::MoveByAngleWithArg(int) {}
void cEnemyObjectBase::MoveSlope() {}
void cEnemyObjectBase::MoveBounceInView() {}
void cEnemyObjectBase::MoveHoming(int) {}
void cEnemyObjectBase::MoveCurving(float) {}
void cEnemyObjectBase::MoveFallWithFriction() {}
void cEnemyObjectBase::MoveFall() {}
void cEnemyObjectBase::MoveInDirection() {}
void cEnemyObjectBase::MoveByAngleKeepVy() {}
void cEnemyObjectBase::MoveWithScroll() {}
void cEnemyObjectBase::MoveTowardPoint(float, float, float) {}
void cEnemyObjectBase::ClearContacts() {}
void cEnemyObjectBase::CheckBulletHits() {}
bool cEnemyObjectBase::IsAtLedge() { return false; }
float cEnemyObjectBase::DistanceToPlayer(int) { return 0.0f; }
float cEnemyObjectBase::HorizontalDistanceToPlayer(int) { return 0.0f; }
float cEnemyObjectBase::VerticalDistanceToPlayer(int) { return 0.0f; }
bool cEnemyObjectBase::IsRightOfPlayer(int) { return false; }
int cEnemyObjectBase::AngleToPlayer(int) { return 0; }
void cEnemyObjectBase::CollideWithSolids() {}
void cEnemyObjectBase::SnapToFloor(float) {}
void cEnemyObjectBase::LandWithBounce() {}
void cEnemyObjectBase::EmitStatusEffect() {}
