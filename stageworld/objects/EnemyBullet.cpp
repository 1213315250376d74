// The pooled enemy bullet: flies along its heading and hits solid objects.
#include "stageworld/objects/EnemyBullet.h"

void EnemyBullet::Update() {}
void EnemyBullet::MoveInDirection() {}
void EnemyBullet::Interact() {}
void EnemyBullet::CollideWithSolids() {}
void EnemyBullet::DrawSelf() {}
